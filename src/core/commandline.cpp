/*
 * Reads the program's command-line options and applies them at start-up. Each word is split into
 * tokens, and the tokens are read left to right, so an option sees the state set by the options
 * before it: a /U or /X earlier on the line decides whether /S may run. Options read their
 * arguments by position after the option and throw std::runtime_error when one is missing. A
 * secret given as "-" is read from standard input, and the service code is stored as a hash in
 * Service.Inf in the program folder.
 */
#include "core/commandline.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/errors.h"
#include "core/serversettings.h"
#include <QFile>
#include <QTextStream>
#include <stdexcept>

// Tabs and commas end a token; a run of them makes no empty token, and blanks stay inside a token.
// For example, "/U,,100" gives "/U" and "100". Once Command_Max_Tokens tokens exist, the rest of
// the line is dropped.
int Mdl_Command_Split(const QString &line, QStringList &tokens)
{
    tokens.clear();
    bool inToken = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char(',')) {
            inToken = false;
            continue;
        }
        if (!inToken) {
            if (tokens.size() == Command_Max_Tokens)
                break;
            tokens << QString();
            inToken = true;
        }
        tokens.last() += c;
    }
    return int(tokens.size());
}

static QString serviceCodeFile() { return Program_Path(QStringLiteral("Service.Inf")); }

bool Service_Code_Set(const QString &code)
{
    if (code.trimmed().isEmpty())
        return false;
    // The code is trimmed and then stored only as the hash from Mdl_User_Crypt, so blanks around
    // it do not count.
    const QString hash = Mdl_User_Crypt(code.trimmed(), 0);
    return !hash.isEmpty() && Write_Private_File(serviceCodeFile(), hash.toLatin1() + "\n");
}

bool Service_Code_Check(const QString &code)
{
    QFile f(serviceCodeFile());
    if (code.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    // A missing or unreadable Service.Inf refuses every code.
    return Mdl_User_Password_Check(code, QString::fromLatin1(f.readAll()).trimmed());
}

// One line of standard input: the password of "/U,code,-" or the service
// code of "/X,-". One stream for the run, so that a second secret is read
// from where the first ended.
static QString readSecret()
{
    // A hook installed from outside takes the place of standard input when it is present.
    if (Command_Hooks::Read_Password)
        return Command_Hooks::Read_Password();
    static QTextStream in(stdin);
    return in.readLine();
}

QString Command_Help_Text()
{
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("CharityBox") + nl + nl + QStringLiteral("Command Line Arguments Help:") + nl
           + QStringLiteral("   /H                                                         (Help Command)") + nl
           + QStringLiteral("   /U, Username, Pasword                       (Fast User Mode)") + nl
           + QStringLiteral("   /R, Database Name, BackUp File Dir    (Restore Databae From Back Up File)") + nl;
}

static void showHelp()
{
    if (Core_Windows::Help)
        Core_Windows::Help(Command_Help_Text());
}

// The argument `offset` places after the option; a missing one is a start-up failure.
static QString argument(const QStringList &tokens, int option, int offset)
{
    // A missing argument stops start-up with an exception instead of using a default.
    if (option + offset >= tokens.size())
        throw std::runtime_error("Subscript out of range: the command-line option lacks an argument");
    return tokens[option + offset].trimmed();
}

// An option argument that is "-" stands for a line of standard input,
// which keeps the secret out of the process list.
static QString secretArgument(const QStringList &tokens, int option, int offset)
{
    const QString given = argument(tokens, option, offset);
    return given == QLatin1String("-") ? readSecret() : given;
}

// Each word of the command line is split on its own: a blank between two
// words ends a token as a tab or a comma does, and a word never runs into
// the next ("/U,100,- /R,E_Dorvik,f.BAK" is two options).
static int splitWords(const QStringList &words, QStringList &tokens)
{
    tokens.clear();
    for (const QString &word : words) {
        QStringList part;
        Mdl_Command_Split(word, part);
        for (const QString &t : part) {
            if (tokens.size() == Command_Max_Tokens)
                return int(tokens.size());
            tokens << t;
        }
    }
    return int(tokens.size());
}

bool Mdl_Command_Line(const QStringList &arguments)
{
    QStringList tokens;
    const int n = splitWords(arguments, tokens);
    for (int i = 0; i < n; ++i) {
        const QString &token = tokens[i];
        // Any token longer than five characters that ends in .BAK, case ignored, asks for that
        // file to be restored into DB_Name_H, whatever option it follows. "Data.bak" (8
        // characters) qualifies, while "f.BAK" (5) is left to /R. A token ending in a double quote
        // first loses its first and last characters.
        if (token.size() > 5) {
            QString file = token;
            if (file.endsWith(QLatin1Char('"')))
                file = file.mid(1, file.size() - 2);
            if (file.toUpper().endsWith(QLatin1String(".BAK"))) {
                Restore_File = file;
                Restore_DB = DB_Name_H;
                Restore_Start = true;
            }
        }
        const QString option = token.trimmed().toUpper();
        if (option == QLatin1String("-U") || option == QLatin1String("/U")) {
            long code = 0;
            // When Code_Whole rejects the user code, start-up ends with an exception.
            if (!Code_Whole(argument(tokens, i, 1), &code))
                throw std::runtime_error("Type mismatch: the user code of /U is not a whole number");
            Code_U_Active = code;
            const QString password = secretArgument(tokens, i, 2);
            ID_U_Active = Mdl_User_Find(double(code), password);
            // An unknown user or a wrong password ends the program instead of falling back to the
            // login window.
            if (ID_U_Active <= 0) {
                ID_U_Active = 0;
                Mdl_End_Program(0);
                return false;
            }
            if (!Mdl_User_Login(ID_U_Active)) {
                if (Program_Ending)
                    return false;
                ID_U_Active = 0; // the row went away: the login window asks instead
            }
        } else if (option == QLatin1String("-R") || option == QLatin1String("/R")) {
            Restore_DB = argument(tokens, i, 1);
            Restore_File = argument(tokens, i, 2);
            if (Command_Hooks::Show_Restore)
                Command_Hooks::Show_Restore();
            Restore_Start = true;
        } else if (option == QLatin1String("-H") || option == QLatin1String("/H") || option == QLatin1String("/?")) {
            showHelp();
            Mdl_End_Program(0);
            return false;
        } else if (option == QLatin1String("-X") || option == QLatin1String("/X")) {
            // A correct service code grants every right and acts as user 1. A wrong one is only
            // logged, and the later options run without those rights.
            if (Service_Code_Check(secretArgument(tokens, i, 1))) {
                IS_Super = true;
                Right_Delete = Right_Archive = Right_Edit = Right_Add = Right_SC = Right_Report = true;
                ID_U_Active = 1;
                Mdl_User_Opr_Log(0, QStringLiteral("/X"), QStringLiteral("service mode"));
            } else {
                Mdl_Log(nullptr, 5, QStringLiteral("A wrong service code on the command line"),
                        QStringLiteral("Mdl_Command_Line"));
            }
        } else if (option == QLatin1String("-S") || option == QLatin1String("/S")) {
            const QString statement = argument(tokens, i, 1);
            // The statement runs only in service mode, or for a logged-in user with the right to
            // the frmSQL catalogue key, and it is logged before it runs.
            if (IS_Super || (ID_U_Active > 0 && Mdl_User_Form_Access(QStringLiteral("frmSQL"), false))) {
                Mdl_User_Opr_Log(Opr_Kind_Statement, QStringLiteral("/S"), statement);
                MDL_Command_Recordset(Con, statement, true);
            } else {
                Mdl_Log(nullptr, 70, QStringLiteral("Permission denied: /S needs the service mode or a login with the SQL console's right"),
                        QStringLiteral("Mdl_Command_Line"));
            }
        }
    }
    // True means start-up goes on; false comes only from a branch that ended the program.
    return true;
}
