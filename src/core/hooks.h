// Seams for the things a test must answer instead of a person (message
// boxes, input boxes, file dialogs, modal windows, ending the program), and
// the windows of the core routines, which the ui library supplies.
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

// The windows the core routines open. The ui library installs them
// (Install_Core_Windows); a routine whose window is missing shows nothing.
namespace Core_Windows {
// The message box of MsgBox_Prompt, MsgBox_Type and MsgBox_Title: 6, 7 or 2.
inline std::function<long()> MsgBox;
// The error window of Err_Title_Text and Err_Detail_Text.
inline std::function<void()> Error;
// The server dialog, shown modally; it writes Setting.Inf when saved.
inline std::function<void()> Server;
// The connecting window, shown while `open` runs; the result of `open`.
inline std::function<bool(const std::function<bool()> &open)> Connecting;
// The command-line help text in a window.
inline std::function<void(const QString &)> Help;
// A window's caption, for the error log.
inline std::function<QString(QWidget *)> Caption;
// Closes a form (the error handler's unload after error 429).
inline std::function<void(QWidget *)> Unload_Form;
// The active window: the owner of errors reported without a form of their own.
inline std::function<QWidget *()> Active_Window;
} // namespace Core_Windows

// Set once the program has been told to end at once; start-up stops here.
inline bool Program_Ending = false;

// Ends the program at once: no window's closing steps, no exit logged.
void Mdl_End_Program(int code = 0);
