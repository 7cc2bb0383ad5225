// The common look of every form: tooltips naming the hot keys, the
// program's icon, one of twelve numbered skins, the place on the screen,
// and translucency.
//
// Skins are Qt style sheets shipped in the program folder as
// Media/Skins/<number>.qss (0 to 11, in the order webII, chizh, galaxy,
// Winaqua, Green, Studio, Mac, Media, metallic, Paper, Zhelezo, TopSecret).
// A number outside 0..11, or a skin whose file is missing, gives the plain
// look. Skins leave the background of input boxes alone: the focus tint of
// the key routines paints it.
#pragma once
#include <QString>

class QWidget;

constexpr int Skin_Count = 12;

// Tooltips, icon, skin and position; called from every form's Load.
void Mdl_Form_Skin(QWidget *form, int skin);
// The tooltips of the conventional buttons the form carries.
void Mdl_Form_ToolTip(QWidget *form);
// Makes the window translucent: 0 fully transparent (still shown) to 255
// opaque. True when the window took the opacity.
bool Mdl_Form_Alpha(QWidget *form, int alpha);
// The style sheet of a skin number; empty for an unknown number or a
// missing file.
QString Skin_Sheet(int skin);
// The skin applied to a form last (-1 for the plain look).
int Form_Skin(const QWidget *form);
// Qt's own dialogs (files, printing, the print preview's tools) in
// Persian, from the translation the system ships with Qt; false when it is
// not installed (they then stay in English).
bool Load_Qt_Translation();
// The program's look: right-to-left, Qt's dialogs in Persian, the Persian
// font.
void Install_Program_Look();
