// Modal windows through the test seams: every modal window, the input box
// and the file dialogs.
#pragma once
#include "core/hooks.h"
#include <QString>
#include <optional>

class QDialog;
class QWidget;

// Shows a dialog modally through the Modal hook; returns QDialog::exec().
int Show_Modal(QDialog *dlg);

// Input box and file dialogs through the hooks.
std::optional<QString> Mdl_InputBox(const QString &prompt, const QString &title, const QString &def = {});
QString Mdl_File_Dialog(QWidget *owner, const QString &title, const QString &start,
                        const QString &filter, bool save);
