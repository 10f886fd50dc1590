// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Application.h"

#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Throws on its first User event and accepts the second, so a count of 2 shows that the loop
// delivered another event after the exception escaped.
class Thrower final : public QObject
{
public:
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so that the failing delivery is included.
        ++handled;
        if (handled == 1)
            throw std::runtime_error("сбой в обработчике");
        return true;
    }
};

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void escapedExceptionIsShownAndLoopGoesOn();
};

void ApplicationTest::escapedExceptionIsShownAndLoopGoesOn()
{
    Thrower thrower;
    QString shown;
    QTimer closer;
    // A modal box holds the test inside its own event loop, so a timer looks for one every 10 ms,
    // copies its text and closes it.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(QMessageBox::Ok);
            closer.stop();
        }
    });
    closer.start(10);

    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(thrower.handled, 2);
    QCOMPARE(shown, QStringLiteral("сбой в обработчике"));
}

int main(int argc, char *argv[])
{
    // QTEST_MAIN would create a plain QApplication, and this test needs Application.
    Application application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
