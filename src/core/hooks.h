// Seams for the things a test must answer instead of a person: message
// boxes, input boxes, file dialogs, modal windows and ending the program.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace Hooks {
// Answers a message box instead of showing it: (prompt, type, title) -> 6/7/2.
inline std::function<int(const QString &, long, const QString &)> MsgBox;
// Answers an input box: (prompt, title, default) -> text, or nullopt for Cancel.
inline std::function<std::optional<QString>(const QString &, const QString &, const QString &)> InputBox;
// Answers an open or save dialog: (title, folder or default name, filter, save?) -> path or empty.
inline std::function<QString(const QString &, const QString &, const QString &, bool)> FileDialog;
// Called with every modal window just after it is shown (the window is
// running its own event loop then); a test drives it from here.
inline std::function<void(QDialog *)> Modal;
// Called instead of ending the process.
inline std::function<void(int)> EndProgram;
// Called by the look routine and the key routines of every form (installed
// by the form framework): apply the skin, wire the hot keys.
inline std::function<void(QWidget *, int)> ApplyLook;
} // namespace Hooks

// Set once the program has been told to end at once; start-up stops here.
inline bool Program_Ending = false;

// Ends the program at once: no window's closing steps, no exit logged.
void Mdl_End_Program(int code = 0);

// Shows a dialog modally through the Modal hook; returns QDialog::exec().
int Show_Modal(QDialog *dlg);

// Input box and file dialogs through the hooks.
std::optional<QString> Mdl_InputBox(const QString &prompt, const QString &title, const QString &def = {});
QString Mdl_File_Dialog(QWidget *owner, const QString &title, const QString &start,
                        const QString &filter, bool save);
