/*
 * Builds a right-to-left window holding a Z_Date, a Z_Meli and a Z_Price, a label for the price's
 * Horof text, a result label and an exit button. Leaving each field puts the three values in the
 * result label and moves focus to the next. Each price Change refreshes the words label.
 * Create_Controls_Demo hands out the window set to delete itself when closed.
 */
#include "demo/controlsdemo.h"
#include "controls/z_date.h"
#include "controls/z_meli.h"
#include "controls/z_price.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class frm_Controls_Demo : public QWidget
{
    Q_OBJECT
public:
    frm_Controls_Demo()
    {
        setLayoutDirection(Qt::RightToLeft);
        setWindowTitle(QStringLiteral("كنترلهاي ورود اطلاعات"));
        auto *date = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 0);
        // The date is preset only when Date_Today holds a value.
        if (!Date_Today.isEmpty())
            date->setText(Date_Today);
        auto *meli = Set_Array(new Z_Meli(this), QStringLiteral("Z_Meli"), 0);
        auto *price = Set_Array(new Z_Price(this), QStringLiteral("Z_Price"), 0);
        price->Set_Enabled(true);
        auto *words = new QLabel(this);
        words->setObjectName(QStringLiteral("lblHorof"));
        words->setWordWrap(true);
        auto *result = new QLabel(this);
        auto *cmdExit = new QPushButton(QStringLiteral("خروج"), this);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));

        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("تاريخ"), date);
        form->addRow(QStringLiteral("كد ملي"), meli);
        form->addRow(QStringLiteral("مبلغ"), price);
        form->addRow(QStringLiteral("مبلغ به حروف"), words);
        auto *page = new QVBoxLayout(this);
        page->addLayout(form);
        page->addWidget(result);
        page->addWidget(cmdExit);

        // The price is shown with no decimals, e.g. 1250000.4 as "1250000", and the three values
        // are separated by three spaces.
        auto show = [=] {
            result->setText(date->Text() + QStringLiteral("   ") + meli->Text() + QStringLiteral("   ")
                            + QString::number(price->Price(), 'f', 0));
        };
        // Focus runs date, then Z_Meli, then price, then the exit button, each step after
        // refreshing the result.
        connect(date, &Z_Date::KeyLost, this, [=] { show(); meli->setFocus(); });
        connect(meli, &Z_Meli::KeyLost, this, [=] { show(); price->setFocus(); });
        connect(price, &Z_Price::Change, this, [=] { words->setText(price->Horof()); });
        connect(price, &Z_Price::KeyLost, this, [=] { show(); cmdExit->setFocus(); });
        connect(cmdExit, &QPushButton::clicked, this, &frm_Controls_Demo::cmdExit_Click);
    }

public Q_SLOTS:
    void cmdExit_Click() { close(); }
};

} // namespace

QWidget *Create_Controls_Demo()
{
    auto *w = new frm_Controls_Demo;
    // Closing, including through cmdExit_Click, deletes the window, so the caller must not keep or
    // delete the pointer after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

#include "controlsdemo.moc"
