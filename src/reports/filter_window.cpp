/*
 * Lays out a filter report window on the given form. The panel's grid columns sit side by side in
 * group boxes. Below them are the sort and layout combos (Combox 0 and 1) with their captions, and
 * then Frame1 (array index 2) holding the button row. The two combos are returned in a
 * Filter_Window. Enter runs from the panel's chain end to the sort combo, then to the layout combo
 * or, with sortToSelect, straight to cmdSelect, and from the layout combo to cmdSelect.
 */
#include "reports/filter_window.h"
#include "reports/filter_rows.h"
#include "ui/form.h"
#include "ui/keys.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Filter_Window Filter_Window_Build(Form_Base *form, Filter_Panel *panel, const QStringList &sorts,
                                  const QStringList &layouts, bool sortToSelect)
{
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(form);
    auto *cols = new QHBoxLayout;
    // Each grid from Columns gets its own group box, and the equal stretch factor of 1 gives every
    // column the same width.
    for (QGridLayout *grid : panel->Columns()) {
        auto *box = new QGroupBox(form);
        box->setLayout(grid);
        cols->addWidget(box, 1);
    }
    top->addLayout(cols);

    Filter_Window w;
    // The form's own filter combos use other indexes under the same Combox name; in the box report
    // its Choice rows take 2 and 3, so 0 and 1 stay free for these two.
    w.sort = Set_Array(new QComboBox(form), QStringLiteral("Combox"), 0);
    w.sort->addItems(sorts);
    w.layout = Set_Array(new QComboBox(form), QStringLiteral("Combox"), 1);
    w.layout->addItems(layouts);
    auto *choices = new QHBoxLayout;
    choices->addWidget(Caption_Label(QStringLiteral(":به ترتيب"), form));
    choices->addWidget(w.sort, 1);
    choices->addSpacing(16);
    choices->addWidget(Caption_Label(QStringLiteral(":نوع گزارش"), form));
    choices->addWidget(w.layout, 1);
    top->addLayout(choices);

    auto *frame = new QGroupBox(form);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setProperty(ARRAY_INDEX_PROPERTY, 2);
    auto *buttons = new QHBoxLayout(frame);
    Form_Button_Row(form, {"cmdSelect", {"cmdChart", QStringLiteral("آمار")}, {"cmdSMS", QStringLiteral("SMS")}, Row_Gap,
                           "cmdExit"},
                    buttons);
    // cmdSelect can only be looked up here, after Form_Button_Row has created it.
    QPushButton *select = form->Button(QStringLiteral("cmdSelect"));
    form->Button(QStringLiteral("cmdSMS"))->setToolTip(QStringLiteral("ارسال پبام كوتاه به مشتركين"));
    top->addWidget(frame);

    // The sort combo is passed for both arguments, so the Enter chain through the rows ends on it.
    panel->Set_Chain_End(w.sort, w.sort);
    // The cast gives both branches of the conditional the same QWidget pointer type.
    Enter_Focus(w.sort, sortToSelect ? static_cast<QWidget *>(select) : w.layout);
    Enter_Focus(w.layout, select);
    return w;
}
