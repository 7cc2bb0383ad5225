/*
 * Adds a left-to-right group of four digit-only accounting boxes to the shared code-item editor
 * and chains Enter from the title through these boxes to Save. It maps the boxes to record
 * positions starting at 2. For K_SetK and M_SetK it hides the heading box and its label, cuts the
 * account box to 6 digits and packs the positions, so project and cost centre take 3 and 4.
 */
#include "lists/frm_z_noe.h"
#include "core/database.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Posted_Code
{
    const char *caption;
    int length;
};
// TxT(2)..TxT(5): account, heading, project, cost centre.
const Posted_Code Posted[] = {
    {":كد حساب", 25}, {":كد سرفصل", 5}, {":كد پروژه", 5}, {":كد مركز هزينه", 5}};
} // namespace

frm_Z_Noe::frm_Z_Noe(QWidget *parent) : Code_Item_Form(parent, 5, false)
{
    setObjectName(QStringLiteral("frm_Z_Noe"));
    auto *frame = new QGroupBox(QStringLiteral("ارتباط با حسابداري"), this);
    auto *rows = new QFormLayout(frame);
    frame->setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < 4; ++i) {
        // The boxes are TxT(2)..TxT(5) and their labels are SkinLabel1(3)..(6), so SkinLabel1(4)
        // is the heading's label, which Load_Layout hides.
        QLineEdit *box = New_TxT(i + 2, frame, Posted[i].length, Key_Filter::Digits, false);
        box->setLayoutDirection(Qt::LeftToRight);
        auto *label = Set_Array(new QLabel(QString::fromUtf8(Posted[i].caption), frame), QStringLiteral("SkinLabel1"), i + 3);
        rows->addRow(box, label);
        boxes_ << box;
    }
    Extra_Area()->addWidget(frame);
    Enter_Next(Title_Box(), boxes_[0], true);
    Enter_Next(boxes_[0], boxes_[1], false);
    Enter_Next(boxes_[1], boxes_[2], false);
    Enter_Next(boxes_[2], boxes_[3], false);
    Enter_Next(boxes_[3], Save_Button(), false);
}

bool frm_Z_Noe::Without_Heading() const
{
    // The table name is compared exactly and with case.
    return Name_Fild == QLatin1String("K_SetK") || Name_Fild == QLatin1String("M_SetK");
}

void frm_Z_Noe::Load_Layout()
{
    if (auto *title = qobject_cast<QLabel *>(Item(QStringLiteral("SkinLabel1"), 1)))
        title->setText(QStringLiteral(":نام ") + me_Caption);
    if (!Without_Heading())
        return;
    boxes_[1]->hide();
    if (QWidget *label = Item(QStringLiteral("SkinLabel1"), 4))
        label->hide();
    // Enter from the account box skips the hidden heading box.
    boxes_[0]->setMaxLength(6);
    Enter_Next(boxes_[0], boxes_[2], false);
}

QList<QLineEdit *> frm_Z_Noe::Posted_Boxes() const
{
    if (Without_Heading())
        return {boxes_[0], boxes_[2], boxes_[3]};
    return boxes_;
}

QList<QPair<int, QVariant>> frm_Z_Noe::Extra_Values() const
{
    QList<QPair<int, QVariant>> out;
    int position = 2;
    for (QLineEdit *box : Posted_Boxes())
        out.append({position++, box->text().isEmpty() ? Null() : QVariant(box->text())});
    return out;
}

void frm_Z_Noe::Show_Extra(const Recordset &rs)
{
    int position = 2;
    for (QLineEdit *box : Posted_Boxes()) {
        // A recordset with fewer fields leaves the later boxes as they were.
        if (position < rs.FieldCount())
            box->setText(MDL_Null_Empty(rs.Fields(position)).toString());
        ++position;
    }
}
