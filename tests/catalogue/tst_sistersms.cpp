// The SMS button of the sister editions' lists through the real composer:
// the row's person found, the message sent to a fake SMS server with the
// list's message kind and record code, its placeholders filled from that
// kind's recipients view, and the queue row keyed on the person.
#include "core/winsock.h"
#include "sister_test_kit.h"
#include "sms/frm_sms.h"
#include "sms/smsforms.h"
#include "sms/smslink.h"
#include "support/fakesms.h"
#include "ui/frmload.h"
#include "ui/show_seams.h"
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString Msg_Sent =
    QStringLiteral("پيام شما براي ارسال فرستاده شد - درصورتي كه ارسال درست انجام شود يك پيام داده خواهد شد");
const QString Bad_Mobile = QStringLiteral("شماره همراه نا معتبر است");
} // namespace

class TestSisterSms : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    std::unique_ptr<FakeSmsServer> fake;
    QString preview; // what the composer's preview showed
    int composers = 0;

    QVariant scalar(const QString &sql) { return f.scalar(sql); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Sister_Start(f, true));
        Register_Sms_Forms();
        Show_Seams::SMS_Fori = [](QWidget *owner, const QString &mobile, double code, qint32 kind, bool price) {
            SMS_Show_Fori(owner, mobile, code, kind, price);
        };
        fake = std::make_unique<FakeSmsServer>();
        QVERIFY(fake->isListening());
        // The server says every request went out; its reply is shown as the
        // program shows it.
        fake->answer = [](const QByteArray &d) { return FakeSmsServer::Reply(42, 1, d.mid(11, 15).toLongLong()); };
        frmLoad::SMS_Result = Mdl_SMS_Socket_Result;
        SMS_Host = QStringLiteral("127.0.0.1");
        Winsock *wns = Load_frmLoad()->WNS;
        wns->Close();
        wns->setRemoteHost(SMS_Host);
        wns->setLocalPort(0);
        wns->setRemotePort(fake->port());
        QVERIFY(wns->Bind());
        ID_Sys = 42;
        Code_U_Active = 100;
        ID_U_Active = 1;
    }
    void cleanupTestCase()
    {
        Show_Seams::SMS_Fori = nullptr;
        fake.reset();
        f.finish();
    }
    void init()
    {
        f.reset();
        fake->received.clear();
        preview.clear();
        composers = 0;
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.SMS_Send")));
    }

    // The row's person gets the message: at once over the link (station,
    // kind, user, record code, mobile, the filled text) and as a queue row
    // carrying the person's key.
    void sendFromTheList_data()
    {
        QTest::addColumn<long>("list");
        QTest::addColumn<long long>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qlonglong>("code");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("queueKey"); // the person's key the queue row carries, if any
        QTest::newRow("donor") << 40L << 7LL << "@ONVAN @NAME @CODE @ADD" << "010" << 7LL << "09120000007"
                               << "سركار خانم نام7 فاميل7 7 منطقه يك - كوچه گل - پلاك 7" << "7||";
        QTest::newRow("participating donor") << 42L << 7LL << "@ONVAN @NAME @CODE" << "011" << 7LL << "09350000007"
                                             << "جناب آقاي خير7 مشاركتي7 7" << "|7|";
        QTest::newRow("wreath order") << 60L << 1LL << "@NAME @PRICE @DATE" << "015" << 1LL << "09120000101"
                                      << "رضا كريمي 500000 1393/08/01" << "||1";
        QTest::newRow("wreath payment: the payment") << 61L << 2LL << "@CODE @PRICE @DATE" << "016" << 2LL << "09120000101"
                                                     << "2 50000 1393/08/06" << "||";
        QTest::newRow("sheep order: the donor") << 80L << 1LL << "@NAME @PRICE @DATE" << "017" << 1LL << "09120000012"
                                                << "علي احمدي 30000 1393/09/01" << "||";
        QTest::newRow("slaughter: the participating donor") << 82L << 2LL << "@NAME @PRICE" << "017" << 2LL
                                                            << "09350000007" << "خير7 مشاركتي7 35000" << "||";
        QTest::newRow("delivery") << 83L << 2LL << "@CODE @NAME" << "017" << 2LL << "09350000007" << "2 خير7 مشاركتي7" << "||";
        QTest::newRow("sheep payment: the payment") << 81L << 2LL << "@CODE @PRICE @DATE" << "018" << 2LL << "09120000012"
                                                    << "2 5000 1393/09/11" << "||";
    }
    void sendFromTheList()
    {
        QFETCH(long, list);
        QFETCH(long long, key);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(qlonglong, code);
        QFETCH(QString, mobile);
        QFETCH(QString, filled);
        QFETCH(QString, queueKey);
        auto w = Open_List(list);
        QVERIFY(!w->cmdSMS->isHidden());
        QVERIFY(List_Select_Key(*w, key));
        f.onModal = [&](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            auto *sms = qobject_cast<frm_SMS *>(d);
            QVERIFY(sms);
            ++composers;
            QVERIFY(sms->Is_Fori);
            QCOMPARE(sms->cNumber, mobile);
            sms->Set_TxT_Text(1, text);
            sms->cmdPer_Click();
            preview = sms->TxT_Text(2);
            sms->cmdSend_Click();
            sms->cmdSave_Click();
        };
        w->cmdSMS_Click();
        QCOMPARE(composers, 1);
        QCOMPARE(preview, filled);
        QCOMPARE(f.errorWindows, 0);
        QCOMPARE(f.msgs.prompts.mid(0, 2),
                 (QStringList{Msg_Sent, QStringLiteral(" پيامك شما به كد %1 با موفقيت ارسال شد").arg(code)}));
        QVERIFY(fake->waitFor(1));
        QString ready;
        QVERIFY(SMS_Request_Message(filled, &ready));
        QCOMPARE(Ansi_Text(fake->received.last().data),
                 QStringLiteral("042") + kind + QStringLiteral("00100") + QStringLiteral("%1").arg(code, 15, 10, QLatin1Char('0'))
                     + mobile + ready);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', COALESCE(Code_K::text, ''), COALESCE(Code_KM::text, ''), "
                                       "COALESCE(Code_TJ::text, ''), Mobile, Matn_SMS), ',') FROM e_dorvik.SMS_Send WHERE BGN = 1"))
                     .toString(),
                 queueKey + QLatin1Char('|') + mobile + QLatin1Char('|') + filled);
    }

    // A person without a valid mobile: only the message, no composer.
    void invalidMobile()
    {
        auto w = Open_List(40);
        QVERIFY(List_Select_Key(*w, 5)); // its mobile holds a dash
        w->cmdSMS_Click();
        QCOMPARE(f.msgs.prompts, QStringList{Bad_Mobile});
        QCOMPARE(composers, 0);
        QVERIFY(f.modals.isEmpty());
    }
};

QTEST_MAIN(TestSisterSms)
#include "tst_sistersms.moc"
