// Program-wide state shared by the forms and routines (one thread).
#pragma once
#include <QString>
#include <QVariant>

class QWidget;

// --- current user and session ------------------------------------------
inline long ID_U_Active = 0;            // 0 while nobody is logged in
inline long Code_U_Active = 100;
inline QString Name_U_Active = QStringLiteral("مدير");
inline int User_Level = 0;              // 0 simple, 1 senior, 2 management
inline bool Right_Delete = false, Right_Archive = false, Right_Edit = false,
            Right_Add = false, Right_SC = false, Right_Report = false;
inline bool IS_Super = false;           // service mode

// --- station -----------------------------------------------------------
inline long ID_Sys = 0;                 // station number
inline long ID_Sys_Tmp = 0;             // second random number of the run
inline QString Name_Com;                // this computer's name
inline bool IS_Server = false;          // this computer is the database server

// --- server settings -----------------------------------------------------
inline QString Con_Server;              // host[:port][\instance]
inline QString Con_Instance = QStringLiteral("PARDEL");
inline QString Con_User = QStringLiteral("SA");
inline QString Con_Pass;                // plain, never logged
inline QString Con_Path;                // data folder of the base-schema scripts
inline QString Server_Host;
inline QString DB_Name = QStringLiteral("E_Sumtara");
inline QString DB_Name_H = QStringLiteral("E_Dorvik");
inline QString DB_NameH;                // third database; empty at start
inline bool Con_Result = false;

// --- edition identity ----------------------------------------------------
inline int Noe_Pr = 1;
inline long ID_SH = 100;
inline QString Program_Title;
inline QString Web_Address;

// --- dates ---------------------------------------------------------------
inline QString Date_Today;
inline QString Date_Today_Text;

// --- errors --------------------------------------------------------------
inline long Err_Number = 0;
inline QString Err_Description;
inline QString Path_Error;
inline QString Err_Title_Text;
inline QString Err_Detail_Text;
// The Persian sentence under the error window's heading: what the user can do.
inline QString Err_Advice_Text;

// --- display settings ----------------------------------------------------
inline int sknForm = 0;
inline int MDI_Skin = 10;

// --- restore hand-over ---------------------------------------------------
inline bool IS_Restore = false;
inline bool Restore_Start = false;
inline QString Restore_DB;
inline QString Restore_File;

// --- hand-over between forms ---------------------------------------------
inline bool IS_Save_Data = false;
inline bool IS_Save_Code = false;
inline QVariant Code_Return;
inline bool Select_OK = false;
inline long TOP_Select = 0;            // row limit of list queries (settings row)
inline long Sel_ID_U = 0;              // the user the users list hands to the user editor
inline long Sel_Code_Tmpl = 0;         // the SMS template its editor is to open (0: a new one)
inline long Sel_Code_ST = 0;           // the collector the collectors register opens; 0 for a new one
inline long Sel_ID_S_T = 0;            // the emptying its form opens (0: a new one)

// The coin voucher the coin list hands to its edit form: its number (0 for
// a new voucher) and its kind (true entry, false exit).
inline long Sel_Code_SP = 0;
inline bool Sel_Noe_SP = true;

// The form activated last (set by every form's activation).
inline QWidget *Form_Active = nullptr;

// The application title: the default caption of message boxes and the
// error window's caption.
QString App_Title();

// The folder of the program: CHARITYBOX_HOME or the executable's folder.
QString Program_Folder();
// Program_Folder() joined with a relative path ("Data", "Error/Log.log").
// The program's own files (the folders Data and Report) are found beside
// the executable when the program folder has no such folder.
QString Program_Path(const QString &relative);

// The emptying window opens in collection mode: the emptying it opens is an
// issued turn being collected (the turns window sets and clears it).
inline bool IS_Vosol = false;
