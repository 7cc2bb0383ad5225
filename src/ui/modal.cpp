#include "ui/modal.h"
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QTimer>

int Show_Modal(QDialog *dlg)
{
    if (!dlg)
        return QDialog::Rejected;
    if (Hooks::Modal) {
        QPointer<QDialog> guard(dlg);
        QTimer::singleShot(0, dlg, [guard] {
            // A copy: the hook may replace itself while it runs.
            const auto hook = Hooks::Modal;
            if (guard && hook)
                hook(guard);
        });
    }
    return dlg->exec();
}

std::optional<QString> Mdl_InputBox(const QString &prompt, const QString &title, const QString &def)
{
    if (Hooks::InputBox)
        return Hooks::InputBox(prompt, title, def);
    QInputDialog dlg;
    dlg.setLayoutDirection(Qt::RightToLeft);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(def);
    dlg.setOkButtonText(QStringLiteral("تائيد"));
    dlg.setCancelButtonText(QStringLiteral("انصراف"));
    if (Show_Modal(&dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString Mdl_File_Dialog(QWidget *owner, const QString &title, const QString &start,
                        const QString &filter, bool save)
{
    if (Hooks::FileDialog)
        return Hooks::FileDialog(title, start, filter, save);
    return save ? QFileDialog::getSaveFileName(owner, title, start, filter)
                : QFileDialog::getOpenFileName(owner, title, start, filter);
}
