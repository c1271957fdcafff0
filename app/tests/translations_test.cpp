// Qt's own dialogs (colour, file and their standard buttons) speak Russian like the rest of the
// program once start-up has loaded Qt's translation.

#include "start.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QtTest>

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsInRussian()
    {
        QVERIFY2(app::LoadQtTranslations(), "qtbase_ru.qm is not installed (package qt6-translations-l10n)");
        QVERIFY(app::LoadQtTranslations()); // a second call keeps the one translator
        QColorDialog colour;
        QCOMPARE(colour.windowTitle(), QStringLiteral("Выбор цвета"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
