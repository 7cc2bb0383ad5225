/*
 * Builds a fixed-size, right-to-left receipt dialog from twelve labels placed by hand, plus print
 * and exit buttons, and prints it as a picture of itself. Mdl_Show_Resid creates the dialog and
 * copies its arguments into the public fields. It then calls Form_Load to turn those fields into
 * label text, reports the window title through Mdl_Send_Server and shows the dialog modally.
 * Printing hides both buttons, grabs the window as a pixmap, scales it onto the printer page,
 * shows the buttons again and accepts the dialog.
 */
#include "ui/frmresid.h"
#include "core/activity.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/frmprint.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTime>

// Client-area size in pixels; the label positions, the painted frame and the button positions are
// all computed from these two values.
static constexpr int Resid_Width = 640, Resid_Height = 430;

frmResid::frmResid(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResid"));
    setWindowTitle(QStringLiteral("رسيد"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Resid_Width, Resid_Height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // (right edge distance, top, width, height) of each label, right to left
    struct Place { int right, top, w, h; };
    static const Place places[12] = {
        {20, 18, 600, 34},  // 0 heading
        {30, 62, 220, 24},  // 1 number
        {390, 62, 220, 24}, // 2 date
        {30, 130, 580, 90}, // 3 sentence
        {30, 396, 260, 16}, // 4 moment
        {170, 92, 300, 28}, // 5 title
        {30, 300, 150, 22}, // 6 receiver's signature
        {30, 326, 150, 22}, // 7 receiver
        {245, 300, 150, 22}, // 8 accounting
        {460, 300, 150, 22}, // 9 managing director
        {30, 230, 300, 24}, // 10 book code
        {245, 350, 150, 22}, // 11 cashier
    };
    for (int i = 0; i < 12; ++i) {
        auto *l = Set_Array_Label(i);
        const Place &p = places[i];
        // Turns the distance from the right edge into Qt's left x: for the heading, 640 - 20 - 600
        // = 20, so it spans x 20 to 620.
        l->setGeometry(Resid_Width - p.right - p.w, p.top, p.w, p.h);
        // Labels are appended in index order, so Label1[i] is always the label built from
        // places[i].
        Label1 << l;
    }
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Label1[0]->setFont(big);
    Label1[0]->setAlignment(Qt::AlignCenter);
    Label1[5]->setAlignment(Qt::AlignCenter);
    QFont title = font();
    title.setBold(true);
    Label1[5]->setFont(title);
    Label1[3]->setWordWrap(true);
    Label1[3]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont small = font();
    // The timestamp font is 0.7 of the base size but never below 5 pt: a 6 pt base gives 4.2,
    // which is raised to 5.
    small.setPointSizeF(std::max(5.0, small.pointSizeF() * 0.7));
    Label1[4]->setFont(small);
    for (int i : {6, 7, 8, 9, 11})
        Label1[i]->setAlignment(Qt::AlignCenter);
    Label1[6]->setText(QStringLiteral("امضاء دريافت كننده"));
    Label1[8]->setText(QStringLiteral("حسابداري"));
    Label1[9]->setText(QStringLiteral("مدير عامل"));
    Label1[11]->setText(QStringLiteral("صندوقدار"));

    cmdPrint = new QPushButton(QStringLiteral("چاپ"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Print spans x 520 to 610 (640 - 30 - 90) and exit spans x 420 to 510 (640 - 130 - 90), both
    // at y 390 inside the painted frame.
    cmdPrint->setGeometry(Resid_Width - 30 - 90, 390, 90, 28);
    cmdExit->setGeometry(Resid_Width - 130 - 90, 390, 90, 28);
    connect(cmdPrint, &QPushButton::clicked, this, &frmResid::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmResid::cmdExit_Click);
    // F12 and the Ctrl hot keys, as on every form.
    Form_Keys_Install(this);
}

QLabel *frmResid::Set_Array_Label(int index)
{
    // Each label is a child of the dialog, so Qt deletes it with the dialog; all labels share one
    // object name and are told apart by the Index property.
    auto *l = new QLabel(this);
    l->setObjectName(QStringLiteral("Label1"));
    l->setProperty("Index", index);
    return l;
}

QString frmResid::Sentence() const
{
    // The count includes both ends: C_Num 101 and C_Code 150 give 150 - 101 + 1 = 50 slips;
    // C_Babat is appended after the final slash.
    return QStringLiteral("تعداد ") + QString::number(C_Code - C_Num + 1) + QStringLiteral(" برگه قبض از شماره ")
           + QString::number(C_Num) + QStringLiteral(" تا شماره ") + QString::number(C_Code)
           + QStringLiteral(" با عنوان ") + C_Name_Hesab + QStringLiteral(" در تاريخ ") + C_Date
           + QStringLiteral(" توسط ") + C_Dorvik + QStringLiteral(" دريافت گرديد./") + C_Babat;
}

void frmResid::Form_Load()
{
    Label1[0]->setText(Company_Name);
    Label1[1]->setText(QStringLiteral("شماره: ") + QString::number(C_Num));
    Label1[2]->setText(QStringLiteral("تاريخ: ") + C_Date);
    Label1[4]->setText(Date_Today + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    Label1[5]->setText(Titr_Resid);
    // For Noe_Resid 3 this line is overwritten with a text that shows C_Price instead of the
    // numeric C_Code.
    Label1[10]->setText(QStringLiteral("كد پرونده: ") + QString::number(C_Code));
    if (Noe_Resid == 3)
        Label1[10]->setText(QStringLiteral("كد دسته قبض: ") + C_Price);
    Label1[3]->setText(Sentence());
    Label1[7]->setText(C_Dorvik);
}

void frmResid::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(10, 10, Resid_Width - 20, Resid_Height - 20);
    p.drawLine(20, 56, Resid_Width - 20, 56);
}

bool frmResid::Print_Image(QPrinter &printer)
{
    // grab captures the dialog as it looks now, so the caller hides the buttons before this runs
    // to keep them off the page.
    const QPixmap image = grab();
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRect page = p.viewport();
    // One factor for both axes keeps the aspect ratio: on a 4800 by 6800 viewport the factors are
    // 7.5 and about 15.8, so 7.5 is used and the image fills the width.
    const double scale = std::min(double(page.width()) / image.width(), double(page.height()) / image.height());
    p.drawPixmap(QRectF(0, 0, image.width() * scale, image.height() * scale), image, QRectF(image.rect()));
    return p.end();
}

void frmResid::cmdPrint_Click()
{
    QString title;
    if (!Mdl_Print_Setup(this, title))
        return;
    cmdPrint->hide();
    cmdExit->hide();
    QString error;
    // A failure is logged only when it comes with an error text; a failure with an empty text goes
    // unlogged.
    if (!Print_Job(this, title, [this](QPrinter &pr) { return Print_Image(pr); }, &error) && !error.isEmpty())
        Mdl_Log(this, ERR_E_FAIL, error, QStringLiteral("cmdPrint_Click"));
    // The buttons come back before accept, and the dialog is accepted whether or not printing
    // succeeded.
    cmdPrint->show();
    cmdExit->show();
    accept();
}

void frmResid::cmdExit_Click()
{
    reject();
}

void Mdl_Show_Resid(QWidget *owner, long C_Num, int Noe_Resid, const QString &C_Price, const QString &C_Date,
                    const QString &C_Babat, const QString &C_Dorvik, const QString &C_Name_Hesab, long C_Code)
{
    frmResid w(owner);
    w.C_Num = C_Num;
    w.Noe_Resid = Noe_Resid;
    // Only type 3 gets a title; for other types Titr_Resid stays empty and label 5 shows nothing.
    if (Noe_Resid == 3)
        w.Titr_Resid = QStringLiteral("تحويل قبوض چاپي");
    w.C_Price = C_Price;
    w.C_Date = C_Date;
    w.C_Babat = C_Babat;
    w.C_Dorvik = C_Dorvik;
    w.C_Name_Hesab = C_Name_Hesab;
    w.C_Code = C_Code;
    w.Form_Load();
    Mdl_Send_Server(1, w.windowTitle());
    Show_Modal(&w);
}
