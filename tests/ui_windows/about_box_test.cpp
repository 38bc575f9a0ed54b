// The about box: its contents, modal showing over its owner, a fresh box for
// every showing.
#include "Unit_about.h"
#include "form_geometry.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QTimer>

using namespace korvilen::ui;

namespace {

// The box's form: where its widgets are laid out.
const std::map<QString, QRect> Form = korvilen::test::FormGeometry(QStringLiteral(KORVILEN_ABOUT_UI));

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void contents() {
        QWidget owner;
        TAboutBox box(&owner);
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(box.size(), Form.at(QStringLiteral("AboutBox")).size());
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!(box.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));

        auto* title1 = box.findChild<QLabel*>(QStringLiteral("StaticText1"));
        auto* title2 = box.findChild<QLabel*>(QStringLiteral("StaticText2"));
        QCOMPARE(title1->text(), QStringLiteral("Корвилен"));
        // Sized to their text, keeping their left edge (and top).
        QCOMPARE(title1->pos(), Form.at(QStringLiteral("StaticText1")).topLeft());
        QCOMPARE(title2->pos(), Form.at(QStringLiteral("StaticText2")).topLeft());
        QCOMPARE(title1->size(), title1->sizeHint());
        QCOMPARE(title2->size(), title2->sizeHint());
        QCOMPARE(title2->text(), QStringLiteral("Версия " KORVILEN_TEST_VERSION));
        QCOMPARE(title1->font().pixelSize(), 16);
        // The title lines do not run into each other or off the box.
        QVERIFY(title1->geometry().bottom() <= title2->geometry().bottom());
        QVERIFY(title2->geometry().right() < box.width());

        auto* image = box.findChild<QLabel*>(QStringLiteral("Image1"));
        QCOMPARE(image->geometry(), Form.at(QStringLiteral("Image1")));
        QCOMPARE(image->pixmap().size(), QSize(90, 179));

        QCOMPARE(box.findChild<QFrame*>(QStringLiteral("Panel1"))->geometry(), Form.at(QStringLiteral("Panel1")));
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->geometry(), Form.at(QStringLiteral("OKButton")));
    }

    // Shown modally, the box blocks its owner until "OK"; OK has the focus.
    void modalUntilOk() {
        QWidget owner;
        auto* ownerButton = new QPushButton(QStringLiteral("О программе"), &owner);
        int ownerPresses = 0;
        connect(ownerButton, &QPushButton::clicked, [&] { ++ownerPresses; });
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        bool checked = false;
        QPointer<TAboutBox> seen;
        {
            TAboutBox box(&owner);
            QTimer::singleShot(10000, &box, &QDialog::reject);  // never hang on a failure
            QTimer::singleShot(0, [&] {
                QTRY_COMPARE(QApplication::activeWindow(), &box);
                seen = &box;
                QCOMPARE(QApplication::activeModalWidget(), &box);
                QCOMPARE(QApplication::focusWidget(), box.findChild<QPushButton*>(QStringLiteral("OKButton")));
                // A click that reaches the owner's window through the window
                // system, as a user's would, is swallowed.
                QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
                QCOMPARE(ownerPresses, 0);
                QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
                checked = true;
            });
            QCOMPARE(box.exec(), int(QDialog::Accepted));
        }
        QVERIFY(checked);
        QVERIFY(seen.isNull());  // nothing of the box outlives it
        QVERIFY(owner.findChildren<TAboutBox*>().isEmpty());
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, ownerButton->geometry().center());
        QCOMPARE(ownerPresses, 1);
    }

    // Box after box over the same owner: each built fresh, each answering the
    // keyboard on its OK button at once.
    void boxAfterBoxAnswersTheKeyboard() {
        QWidget owner;
        owner.show();
        for (int i = 0; i < 2; ++i) {
            TAboutBox box(&owner);
            QTimer::singleShot(10000, &box, &QDialog::reject);  // never hang on a failure
            QTimer::singleShot(0, [&] {
                QTRY_COMPARE(QApplication::activeWindow(), &box);
                QCOMPARE(QApplication::focusWidget(), box.findChild<QPushButton*>(QStringLiteral("OKButton")));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            });
            QCOMPARE(box.exec(), int(QDialog::Accepted));
        }
        QVERIFY(owner.findChildren<TAboutBox*>().isEmpty());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
