// The command table walked row by row against the forms the libraries
// register, the list kinds' rights names and the known actions; the menus
// it describes hang together; the catalogue it fills; the form registry
// refuses a second registration of a name.
#include "boxes/boxes_forms.h"
#include "core/catalogue.h"
#include "lists/list_kinds.h"
#include "reports/reports_forms.h"
#include "shell/dispatch.h"
#include "sms/smsforms.h"
#include "ui/formregistry.h"
#include <QKeySequence>
#include <QSet>
#include <QWidget>
#include <QtTest>

// The forms of libraries still to come: the command table names them and
// nothing registers them yet. A name leaves this list when its form is
// registered.
static const QStringList Forms_To_Come = {
};

static QStringList criticals;
static void recordCritical(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        criticals << text;
}

static QString rowName(const Command &c)
{
    return c.Array ? QStringLiteral("%1(%2)").arg(QLatin1String(c.Array)).arg(c.Index)
                   : QStringLiteral("catalogue %1").arg(c.Number);
}

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each library registers its forms once: the program's registrations
    // report nothing.
    void initTestCase()
    {
        const QtMessageHandler previous = qInstallMessageHandler(recordCritical);
        Register_Ui_Forms();
        Register_Shell_Forms();
        Register_Sms_Forms();
        Register_Boxes_Forms();
        Register_Report_Filter_Forms();
        qInstallMessageHandler(previous);
        QCOMPARE(criticals, QStringList());
        Form_Right_Name_Source = List_Kind_Right_Name; // the list library's catalogue, as the wiring installs it
    }

    // Every row's target exists: its form is registered (or belongs to a
    // library still to come), its list kind is a kind, its action is known,
    // its menu's arrays have entries; its keys are a key sequence.
    void everyTargetExists()
    {
        for (const Command &c : Commands()) {
            const QString row = rowName(c);
            const QString target = QString::fromLatin1(c.Target);
            switch (c.Open) {
            case Opens::Form:
                QVERIFY2(Form_Registered(target) || Forms_To_Come.contains(target), qPrintable(row));
                break;
            case Opens::List: QVERIFY2(c.List > 0, qPrintable(row)); break;
            case Opens::Action: QVERIFY2(Command_Action_Known(target), qPrintable(row)); break;
            case Opens::Menu:
                QVERIFY2(c.Array, qPrintable(row));
                for (const QString &array : target.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    bool held = false;
                    for (const Command &e : Commands())
                        held = held || (e.Array && array == QLatin1String(e.Array));
                    QVERIFY2(held, qPrintable(row + QStringLiteral(": ") + array));
                }
                break;
            case Opens::Separator:
            case Opens::Nothing: QVERIFY2(!c.Target, qPrintable(row)); break;
            }
            if (c.Open != Opens::List)
                QVERIFY2(c.List == 0, qPrintable(row));
            if (c.Open != Opens::Separator)
                QVERIFY2(c.Caption && *c.Caption, qPrintable(row));
            if (c.Keys) {
                const QKeySequence keys(QString::fromLatin1(c.Keys), QKeySequence::PortableText);
                QCOMPARE(keys.count(), 1);
                QCOMPARE(keys.toString(QKeySequence::PortableText), QString::fromLatin1(c.Keys));
            }
        }
        for (const QString &name : Forms_To_Come)
            QVERIFY2(!Form_Registered(name), qPrintable(name + QStringLiteral(" is registered now")));
    }

    // A catalogue command opens what its key names: the form of that name,
    // the list kind guarded by that rights name, the action of that name; or
    // nothing.
    void catalogueKeysNameTheirTargets()
    {
        for (const Command &c : Commands()) {
            if (!c.Number) {
                QVERIFY2(!c.Key && !c.Title, qPrintable(rowName(c)));
                continue;
            }
            const QString row = rowName(c), key = QString::fromLatin1(c.Key);
            QVERIFY2(c.Number > 0 && c.Number < MNU_Slots, qPrintable(row));
            switch (c.Open) {
            case Opens::Form:
            case Opens::Action: QCOMPARE(key, QString::fromLatin1(c.Target)); break;
            case Opens::List: QCOMPARE(key, Mdl_Form_Right_Name(c.List)); break;
            case Opens::Nothing: break;
            default: QFAIL(qPrintable(row + QStringLiteral(": a menu or a separator in the catalogue")));
            }
        }
    }

    // Menu places and catalogue numbers are unique; every array but the
    // menu bar's stands in exactly one menu.
    void placesAreUnique()
    {
        QSet<QString> places;
        QSet<int> numbers;
        QHash<QString, int> holders;
        for (const Command &c : Commands()) {
            if (c.Array) {
                QVERIFY2(!places.contains(rowName(c)), qPrintable(rowName(c)));
                places << rowName(c);
            }
            if (c.Number) {
                QVERIFY2(!numbers.contains(c.Number), qPrintable(rowName(c)));
                numbers << c.Number;
            }
            if (c.Open == Opens::Menu)
                for (const QString &array : QString::fromLatin1(c.Target).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    ++holders[array];
        }
        for (const Command &c : Commands())
            if (c.Array && qstrcmp(c.Array, "MNU_Titr") != 0)
                QVERIFY2(holders.value(QString::fromLatin1(c.Array)) == 1, qPrintable(rowName(c)));
        QVERIFY(!holders.contains(QStringLiteral("MNU_Titr")));
    }

    // The catalogue holds the 27 commands of the boxes edition, with the
    // catalogue's own captions where they differ from the menus'.
    void catalogueFromTheTable()
    {
        Load_MNU_Array();
        int filled = 0;
        for (int i = 0; i < MNU_Slots; ++i) {
            const MNU_Item &m = MNU_Array[i];
            QCOMPARE(m.Number, m.Key.isEmpty() ? 0 : i);
            QCOMPARE(m.Caption.isEmpty(), m.Key.isEmpty());
            filled += m.Number ? 1 : 0;
        }
        QCOMPARE(filled, 27);
        QVERIFY(MNU_Array[0].Key.isEmpty());
        QCOMPARE(MNU_Array[3].Caption, QStringLiteral("حذف و اصلاح تخليه ها"));
        QCOMPARE(Command_Entry(QStringLiteral("MNU_S_TT"), 2)->Number, 3);
        QCOMPARE(QString::fromUtf8(Command_Entry(QStringLiteral("MNU_S_TT"), 2)->Caption),
                 QStringLiteral("حذف و اصلاح تخليه صندوقها"));
        QCOMPARE(MNU_Array[99].Key, QStringLiteral("Frm_S_Setting"));
        QCOMPARE(Command_Of_Key(QStringLiteral("Frm_S_Setting"))->Number, 20);
        QVERIFY(!Command_Of_Key(QString()));
        QVERIFY(!Command_Of_Key(QStringLiteral("frmsql")));
        QVERIFY(!Command_Entry(QStringLiteral("MNU_S_TT"), 12));
    }

    // A second registration of a name is reported and changes nothing; a
    // name forgotten can be registered again.
    void registryRefusesASecondRegistration()
    {
        const QString name = QStringLiteral("tst_commands_form");
        auto make = [](const char *tag) {
            return [tag](QWidget *owner) {
                auto *w = new QWidget(owner);
                w->setObjectName(QLatin1String(tag));
                return w;
            };
        };
        QVERIFY(Register_Form(name, make("first")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("registered twice")));
        QVERIFY(!Register_Form(name, make("second")));
        std::unique_ptr<QWidget> w(Create_Registered_Form(name, nullptr));
        QCOMPARE(w->objectName(), QStringLiteral("first"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("needs a name")));
        QVERIFY(!Register_Form(QString(), make("x")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("needs a name")));
        QVERIFY(!Register_Form(QStringLiteral("tst_commands_null"), nullptr));
        QVERIFY(!Form_Registered(QStringLiteral("tst_commands_null")));
        QVERIFY(Registered_Forms().contains(name));

        Unregister_Form(name);
        QVERIFY(!Form_Registered(name));
        QVERIFY(!Create_Registered_Form(name, nullptr));
        QVERIFY(Register_Form(name, make("again")));
        w.reset(Create_Registered_Form(name, nullptr));
        QCOMPARE(w->objectName(), QStringLiteral("again"));
        Unregister_Form(name);
        const QStringList all = Registered_Forms();
        QVERIFY(std::is_sorted(all.begin(), all.end()));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
