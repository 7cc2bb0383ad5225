// The SQL fragments of the payment identifier per record kind.
#include "core/paymentid.h"
#include <QtTest>
#include <functional>

using Builder = std::function<QString(bool, const QString &)>;
// Registers the std::function type so it can be stored in a test column and read back with QFETCH.
Q_DECLARE_METATYPE(Builder)

class TestPayment : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fragments_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("sql");
        // With bare set, only the call is produced. Without it, a leading comma and the alias " as
        // Payment_ID_Meli" are added. The prefix goes before each column name.
        QTest::newRow("17 bare") << Builder(Mdl_PaymentId_17) << true << "K." << "PaymentId_Meli(17,K.Code_S,0) ";
        QTest::newRow("17 column") << Builder(Mdl_PaymentId_17) << false << "" << ",PaymentId_Meli(17,Code_S,0)  as Payment_ID_Meli ";
        QTest::newRow("10 column") << Builder(Mdl_PaymentId_10) << false << "" << ",PaymentId_Meli(10,Mobile,Tel)  as Payment_ID_Meli ";
        QTest::newRow("10 bare prefix") << Builder(Mdl_PaymentId_10) << true << "K." << "PaymentId_Meli(10,K.Mobile,K.Tel) ";
        // Kind 11 has one space before "as" where 10 has two, and the trailing spaces also differ
        // by kind, so every fragment is compared exactly.
        QTest::newRow("11 column") << Builder(Mdl_PaymentId_11) << false << "" << ",PaymentId_Meli(11,Mobile,Tel) as Payment_ID_Meli ";
        QTest::newRow("12 bare") << Builder(Mdl_PaymentId_12) << true << "" << "PaymentId_Meli(12,ID_K_MG,0)";
        QTest::newRow("13 bare") << Builder(Mdl_PaymentId_13) << true << "" << "PaymentId_Meli(13,Code_B,0) ";
        QTest::newRow("14 payments") << Builder(Mdl_PaymentId_14) << false << "T." << ",PaymentId_Meli(14,T.Code_TJ,0)  as Payment_ID_Meli ";
        QTest::newRow("15 payments") << Builder(Mdl_PaymentId_15) << false << "BP." << ",PaymentId_Meli(15,BP.Code_BB,0)  as Payment_ID_Meli ";
        QTest::newRow("18 bare") << Builder(Mdl_PaymentId_18) << true << "" << "PaymentId_Meli(18,Code_MH,0)  ";
        // The empty kind ignores the prefix and produces an empty SQL string literal.
        QTest::newRow("none column") << Builder(Mdl_PaymentId_None) << false << "ignored" << ",''  as Payment_ID_Meli ";
        QTest::newRow("none bare") << Builder(Mdl_PaymentId_None) << true << "" << "'' ";
    }
    void fragments()
    {
        QFETCH(Builder, builder);
        QFETCH(bool, bare);
        QFETCH(QString, prefix);
        QFETCH(QString, sql);
        QCOMPARE(builder(bare, prefix), sql);
    }
};

// No application object is created, because only strings are built and compared.
QTEST_APPLESS_MAIN(TestPayment)
#include "tst_payment.moc"
