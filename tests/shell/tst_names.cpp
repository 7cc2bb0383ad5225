// docs/names.md against the code: every form the libraries register has a
// row, and every row that names a form or control points at a file that
// exists and declares that class.
#include "lists/code_tables.h"
#include "shell/dispatch.h"
#include "boxes/boxes_forms.h"
#include "lists/frm_g_tree.h"
#include "sms/smsforms.h"
#include "boxes/frm_s_pol.h"
#include "reports/reports_forms.h"
#include "ui/formregistry.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

// kind is the trimmed second cell of a row. files holds every backquoted name in the third cell,
// one or more per row.
struct Name_Row {
    QString kind;
    QStringList files;
};

// Every path is resolved against CB_SOURCE_DIR. When it is unset, the empty result makes the paths
// start at "/", and the file opens fail.
static QString sourceDir()
{
    return qEnvironmentVariable("CB_SOURCE_DIR");
}

// name -> row, from the table's lines: | `name` | kind | `file`, `file` |
static QHash<QString, Name_Row> readTable(QString *error)
{
    QHash<QString, Name_Row> rows;
    QFile f(sourceDir() + QStringLiteral("/docs/names.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = f.errorString();
        return rows;
    }
    // A line counts only when it has exactly three cells and the first is one backquoted name.
    // Headers, separator lines and prose are skipped. A repeated name keeps its last row.
    static const QRegularExpression line(QStringLiteral("^\\|\\s*`([^`]+)`\\s*\\|([^|]*)\\|([^|]*)\\|\\s*$"));
    static const QRegularExpression file(QStringLiteral("`([^`]+)`"));
    for (const QString &text : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        Name_Row row;
        row.kind = m.captured(2).trimmed();
        for (auto it = file.globalMatch(m.captured(3)); it.hasNext();)
            row.files << it.next().captured(1);
        rows.insert(m.captured(1), row);
    }
    return rows;
}

class TestNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRegisteredFormHasARow()
    {
        QString error;
        const QHash<QString, Name_Row> rows = readTable(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Every library's registration runs before Registered_Forms, so the list covers all of
        // them.
        Register_Ui_Forms();
        Register_Shell_Forms();
        Register_Group_Forms();
        Register_Code_Table_Forms();
        Register_Sms_Forms();
        Register_Coin_Forms();
        Register_Boxes_Forms();
        Register_Report_Filter_Forms();
        const QStringList forms = Registered_Forms();
        QVERIFY(!forms.isEmpty());
        for (const QString &name : forms)
            QVERIFY2(rows.contains(name), qPrintable(name + QStringLiteral(" is registered but not in docs/names.md")));
    }

    void everyRowPointsAtItsFile()
    {
        QString error;
        const QHash<QString, Name_Row> rows = readTable(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // More than 20 rows is required, so a table that parsed into almost nothing cannot pass.
        QVERIFY(rows.size() > 20);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QVERIFY2(!it->files.isEmpty(), qPrintable(it.key()));
            QString all;
            for (const QString &path : it->files) {
                QFile f(sourceDir() + QLatin1Char('/') + path);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(it.key() + QStringLiteral(": ") + path));
                all += QString::fromUtf8(f.readAll());
            }
            // Form and control rows need a "class Name" followed by a character other than ';',
            // which rules out forward declarations. Other rows need the name in the files' text,
            // except module rows, which need only readable files.
            const bool isClass = it->kind.startsWith(QLatin1String("form")) || it->kind.startsWith(QLatin1String("control"));
            if (isClass) {
                const QRegularExpression decl(QStringLiteral("\\bclass %1\\b[^;]").arg(QRegularExpression::escape(it.key())));
                QVERIFY2(decl.match(all).hasMatch(), qPrintable(it.key() + QStringLiteral(" is not declared in ") + it->files.join(QLatin1Char(' '))));
            } else {
                QVERIFY2(all.contains(it.key()) || it->kind.startsWith(QLatin1String("module")),
                         qPrintable(it.key() + QStringLiteral(" is not in ") + it->files.join(QLatin1Char(' '))));
            }
        }
    }
};

QTEST_MAIN(TestNames)
#include "tst_names.moc"
