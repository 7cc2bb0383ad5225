#include "ui/modal.h"
#include "ui/form.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

int Show_Modal(QDialog *dlg)
{
    if (!dlg)
        return QDialog::Rejected;
    // Windows that are not made up by the look show their captions by the
    // caption rule too.
    Captions_Arrange(dlg);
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
    // Captions alone, like the message box's buttons: the style's icons
    // leave the captions squeezed against them.
    for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
        b->setIcon(QIcon());
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 36);
    }
    if (Show_Modal(&dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString Mdl_File_Dialog(QWidget *owner, const QString &title, const QString &start,
                        const QString &filter, bool save)
{
    if (Hooks::FileDialog)
        return Hooks::FileDialog(title, start, filter, save);
    QFileDialog dlg(owner, title, start, filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Paths read left to right inside the right-to-left dialog: the folder
    // box, the file name box and the list of files.
    // The dialog makes its widgets when it is first shown.
    auto pathsLeftToRight = [&dlg] {
        for (QWidget *w : dlg.findChildren<QWidget *>())
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w))
                w->setLayoutDirection(Qt::LeftToRight);
    };
    pathsLeftToRight();
    QTimer::singleShot(0, &dlg, pathsLeftToRight);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}
