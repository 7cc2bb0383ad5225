// Left-to-right runs in right-to-left text: which runs are isolated, and
// that a path or a signed number then reads as typed in a right-to-left
// paragraph.
#include "ui/bidi.h"
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

class TestBidi : public QObject
{
    Q_OBJECT

    // The isolate marks written as < and > for the tables.
    static QString marked(const QString &s)
    {
        QString m = s;
        return m.replace(QChar(0x2066), QLatin1Char('<')).replace(QChar(0x2069), QLatin1Char('>'));
    }
    // The text drawn as one line of a paragraph in the given direction.
    static QImage drawn(const QString &text, Qt::LayoutDirection direction)
    {
        QImage img(900, 44, QImage::Format_RGB32);
        img.fill(Qt::white);
        // Whole pixels, so that the same glyphs look alike wherever they stand.
        QFont f;
        f.setPixelSize(24);
        f.setStyleStrategy(QFont::NoAntialias);
        f.setHintingPreference(QFont::PreferFullHinting);
        QTextLayout layout(text, f);
        QTextOption o(Qt::AlignRight | Qt::AlignAbsolute);
        o.setTextDirection(direction);
        layout.setTextOption(o);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(img.width() - 10);
        layout.endLayout();
        QPainter p(&img);
        p.setPen(Qt::black);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        layout.draw(&p, QPointF(0, 5));
        return img;
    }
    // The inked columns of an image, cut out.
    static QImage ink(const QImage &img)
    {
        int left = img.width(), right = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        return right < 0 ? QImage() : img.copy(left, 0, right - left + 1, img.height());
    }
    static int inked(const QImage &img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    }
    // How many pixels differ where `part` fits `whole` best, at some x.
    static int mismatch(const QImage &whole, const QImage &part)
    {
        int best = 1 << 30;
        for (int x = 0; x + part.width() <= whole.width(); ++x) {
            int differ = 0;
            for (int y = 0; y < part.height() && differ < best; ++y)
                for (int i = 0; i < part.width(); ++i)
                    differ += whole.pixel(x + i, y) != part.pixel(i, y);
            best = qMin(best, differ);
        }
        return best;
    }

private Q_SLOTS:
    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path") << QStringLiteral("پشتيبان در /home/user/backup1.BAK ذخيره شد")
                              << QStringLiteral("پشتيبان در </home/user/backup1.BAK> ذخيره شد");
        QTest::newRow("path with a blank") << QStringLiteral("فايل /home/my files/a.BAK پيدا نشد")
                                           << QStringLiteral("فايل </home/my files/a.BAK> پيدا نشد");
        QTest::newRow("computer name") << QStringLiteral("ايستگاه PC-'1' ثبت شد")
                                       << QStringLiteral("ايستگاه <PC-'1'> ثبت شد");
        QTest::newRow("signed number alone") << QStringLiteral("-1") << QStringLiteral("<-1>");
        QTest::newRow("sentence end stays out") << QStringLiteral("ذخيره شد در D:\\Back.")
                                                << QStringLiteral("ذخيره شد در <D:\\Back>.");
        QTest::newRow("Persian comma stays out") << QStringLiteral("كاربر Ali، خوش آمديد")
                                                 << QStringLiteral("كاربر <Ali>، خوش آمديد");
        QTest::newRow("runs on two lines") << QStringLiteral("از C:\\a\nبه D:\\b")
                                           << QStringLiteral("از <C:\\a>\nبه <D:\\b>");
        QTest::newRow("bracket opened in the Persian text") << QStringLiteral("علي (صندوق 12)")
                                                            << QStringLiteral("علي (صندوق <12>)");
        QTest::newRow("bracket closed in the Persian text") << QStringLiteral("(12 صندوق)")
                                                            << QStringLiteral("(<12> صندوق)");
        QTest::newRow("brackets of the run stay in it") << QStringLiteral("كد f(x) ثبت شد")
                                                        << QStringLiteral("كد <f(x)> ثبت شد");
        QTest::newRow("Persian only") << QStringLiteral("اطلاعات ذخيره شد") << QStringLiteral("اطلاعات ذخيره شد");
        QTest::newRow("punctuation only") << QStringLiteral("؟ - :") << QStringLiteral("؟ - :");
        QTest::newRow("empty") << QString() << QString();
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString out = Isolate_LTR_Runs(text);
        QCOMPARE(marked(out), expected);
        QCOMPARE(Strip_Isolates(out), text);
        QCOMPARE(Isolate_LTR_Runs(out), out);   // applied twice, no change
    }

    // Drawn in a right-to-left paragraph, an isolated name or signed number
    // looks as it does typed alone left to right (a few pixels may differ
    // where a glyph falls on a fraction of a pixel); not isolated, it does
    // not: its sign or slash has moved to the other end.
    void readsAsTyped_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("after");
        QTest::newRow("computer name") << QStringLiteral("ايستگاه ") << QStringLiteral("PC-'1'") << QStringLiteral(" ثبت شد");
        QTest::newRow("signed number") << QString() << QStringLiteral("-1") << QString();
    }
    void readsAsTyped()
    {
        QFETCH(QString, before);
        QFETCH(QString, run);
        QFETCH(QString, after);
        const QImage typed = ink(drawn(run, Qt::LeftToRight));
        QVERIFY(!typed.isNull());
        const int isolated = mismatch(drawn(Isolate_LTR_Runs(before + run + after), Qt::RightToLeft), typed);
        const int bare = mismatch(drawn(before + run + after, Qt::RightToLeft), typed);
        QVERIFY2(isolated <= inked(typed) / 25 && bare > 2 * isolated + 4,
                 qPrintable(QStringLiteral("ink %1, isolated %2, bare %3").arg(inked(typed)).arg(isolated).arg(bare)));
    }
};

QTEST_MAIN(TestBidi)
#include "tst_bidi.moc"
