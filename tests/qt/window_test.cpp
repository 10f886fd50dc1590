// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "DigitsLabel.h"
#include "Heard.h"
#include "LayoutFont.h"
#include "Oracle.h"
#include "Rows.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

QString ToQString(std::string_view text)
{
    // A string_view need not end in a null character, so the size is passed along with the
    // pointer.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Heard(const std::string &heard)
{
    return QString::fromStdString(heard);
}

struct Placement
{
    QString name;
    QString className;
    // Relative to the window. It stays a null rectangle when the control's element has no geometry
    // property.
    QRect geometry;
};

// The window's controls as Unit1.ui places them, in creation order: later
// controls lie above earlier ones.
std::vector<Placement> ReadLayout()
{
    QFile file(QStringLiteral(":/Unit1.ui"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Unit1.ui is not among the test's resources");
    QXmlStreamReader xml(&file);
    std::vector<Placement> layout;
    // Calls each() for the direct widget children of the current element and skips its other
    // children. each() must read its element through to the end: readNextStartElement stops at the
    // next end tag, so a half-read child would end this loop too early.
    const auto widgets = [&xml](auto &&each) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("widget"))
                each();
            else
                xml.skipCurrentElement();
        }
    };
    // Enters the root element. The outer widgets call then finds the window among the root's
    // children, and the inner one finds the window's own children. Widgets nested deeper are
    // skipped along with the other elements that are not a geometry property.
    xml.readNextStartElement();
    widgets([&] {
        widgets([&] {
            // The attributes belong to the reader's current token, so they are copied out before
            // the loop below moves on.
            Placement placement{xml.attributes().value(QLatin1String("name")).toString(),
                                xml.attributes().value(QLatin1String("class")).toString(), {}};
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("property")
                    || xml.attributes().value(QLatin1String("name")) != QLatin1String("geometry")) {
                    xml.skipCurrentElement();
                    continue;
                }
                // Steps from the property into its rectangle element, whose children x, y, width
                // and height become the map's keys.
                xml.readNextStartElement();
                std::map<QString, int> rect;
                while (xml.readNextStartElement())
                    rect[xml.name().toString()] = xml.readElementText().toInt();
                // The loop above ended on the rectangle's end tag. This reads on to the property's
                // end tag, without which the enclosing loop would take that tag for the end of the
                // control and miss the properties after it.
                xml.skipCurrentElement();
                placement.geometry = QRect(rect["x"], rect["y"], rect["width"], rect["height"]);
            }
            layout.push_back(placement);
        });
    });
    // A file that parses but places no control is fatal too, since an empty layout would leave
    // placesEveryControl without rows and make snapshots compare nothing.
    if (xml.hasError() || layout.empty())
        qFatal("Unit1.ui: %s", qPrintable(xml.errorString()));
    return layout;
}

// The window's own size, as Unit1.ui gives it: its first rectangle.
QSize DesignedSize()
{
    QFile file(QStringLiteral(":/Unit1.ui"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Unit1.ui is not among the test's resources");
    QXmlStreamReader xml(&file);
    // The condition does all the work: it reads token by token up to the first rect element. atEnd
    // also turns true on a parse error, so a broken file cannot keep the loop running.
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rect"))) {
    }
    std::map<QString, int> rect;
    while (xml.readNextStartElement())
        rect[xml.name().toString()] = xml.readElementText().toInt();
    // Looking up a missing key inserts 0, so a file without a rect or without one of its sides is
    // caught here as well.
    if (xml.hasError() || rect["width"] <= 0 || rect["height"] <= 0)
        qFatal("Unit1.ui gives the window no size");
    return QSize(rect["width"], rect["height"]);
}

// The window's tab order, as Unit1.ui gives it.
QStringList ReadTabOrder()
{
    QFile file(QStringLiteral(":/Unit1.ui"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Unit1.ui is not among the test's resources");
    QXmlStreamReader xml(&file);
    QStringList order;
    while (!xml.atEnd()) {
        // Start tags are matched at whatever depth they stand, and readElementText leaves the
        // reader at the end of the tabstop, ready for the next one.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("tabstop"))
            order << xml.readElementText();
    }
    return order;
}

const std::vector<Placement> &Layout()
{
    // Parsed on the first call and kept until the program ends, so references and indexes into the
    // layout stay valid from a data function to the test that uses them.
    static const std::vector<Placement> layout = ReadLayout();
    return layout;
}

using RowOfWindow = oracle::Row;
constexpr auto CheckedRows = oracle::CheckedRows;

// A table's row names its answer box, which oracle::RowOf checks as the
// table compiles.
QString Box(const RowOfWindow &row)
{
    return QString::fromLatin1(row.answer.data(), static_cast<qsizetype>(row.answer.size()));
}

const RowOfWindow &RowOfBox(const QString &box)
{
    // Data rows carry only the name of the answer box, and this search leads back to the table's
    // row. qFatal does not return, so an unknown name ends the run.
    for (const RowOfWindow &row : CheckedRows) {
        if (Box(row) == box)
            return row;
    }
    qFatal("no row has the answer box %s", qPrintable(box));
}

// Right types the exercise's value in the row's answer base, Wrong types that value plus one, and
// Empty types nothing.
enum class Answer { Right, Wrong, Empty };

// What the learner has done at a level before its texts are looked at.
enum class Checked { Nothing, Edit1OneTooMany, Edit6Right, Edit7WithCyrillicC };

// Every control the tests find by name: each row's, the bit strings, the
// level, "Далее" and the scratch boxes.
QStringList NamedControls()
{
    QStringList names;
    for (const oracle::Row &row : oracle::Rows) {
        for (const std::string_view name : {row.captionLabel, row.exercise, row.answer, row.button}) {
            // A row can leave a name empty when it has no such control, and looking up an empty
            // name would not test anything.
            if (!name.empty())
                names << ToQString(name);
        }
    }
    for (const char *name : {"Label19", "Label20", "Label21", "Button9", "Memo1", "Memo2", "Memo3", "Memo4"})
        names << QString::fromLatin1(name);
    return names;
}

// The texts that grow with the level.
QStringList GrowingLabels()
{
    QStringList labels;
    for (const oracle::Row &row : oracle::Rows)
        labels << ToQString(row.exercise);
    return labels << QStringLiteral("Label19") << QStringLiteral("Label20") << QStringLiteral("Label21");
}

// Where a control's text is inked, for a label on one line: its digits,
// which keep clear of the foot of their box; else the control's box.
QRect Ink(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    auto *digits = qobject_cast<DigitsLabel *>(widget);
    // Three cases fall back to the whole box: a control that is not a label, digits wrapped over
    // several lines, and a label without text.
    if (!label || (digits && digits->isWrapped()) || label->text().isEmpty())
        return widget->geometry();
    const QFontMetrics metrics = label->fontMetrics();
    // The line of text is centred in the label. With a label 40 high, a font height of 36 and an
    // ascent of 29, the baseline lies at (40 - 36) / 2 + 29 = 31.
    const int baseline = (label->height() - metrics.height()) / 2 + metrics.ascent();
    // The rectangle is relative to the baseline, so its top is negative for digits: a top of -22
    // on a baseline of 31 puts the ink 9 pixels below the label's top. Only the height is narrowed
    // this way; the width stays the label's own.
    const QRect ink = metrics.tightBoundingRect(label->text());
    return QRect(label->x(), label->y() + baseline + ink.top(), label->width(), ink.height());
}

// The first place where two texts differ, or -1.
qsizetype FirstDifference(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return i;
    }
    // When one text begins with the other, the answer is the shorter length: "101" and "1011"
    // differ at 3, an index that only the longer text has. Callers must check the range before
    // they use it as a position in both.
    return a.size() == b.size() ? -1 : common;
}

} // namespace

// Lets addColumn and QFETCH carry the enumeration in a data table. The macro has to stand at
// global scope, after the unnamed namespace that defines the type.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Checked)

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function, and again for each row of a
    // data-driven one.
    void init();
    void cleanup();

    void hasEveryNamedControl();
    void startsWithDealtExercisesAndLayoutTexts();
    // Qt Test calls the slot ending in _data first to fill the table, then runs the slot of the
    // same name once per row.
    void placesEveryControl_data();
    void placesEveryControl();
    void checksAnswerTypedIntoRow_data();
    void checksAnswerTypedIntoRow();
    void wholeLevelAdvancesWithNext();
    void nextRefusedWhileARowIsNone_data();
    void nextRefusedWhileARowIsNone();
    void exerciseLabelGrowsWithItsText();
    void tabVisitsControlsInLayoutOrder();
    void labelsShowAnswersAsTyped();
    void typingChangesOnlyTheTypedBox_data();
    void typingChangesOnlyTheTypedBox();
    void rowsTellScreenReadersTheirExerciseAndMark();
    void everyCheckAndAdvanceIsAnnounced();
    void windowIsAFrameNamedByItsTitle();
    void controlsSayWhatTheyAre_data();
    void controlsSayWhatTheyAre();
    void resultLabelsShowTheirBitsAsToolTip();
    void nextAdvancesWhenDesktopRewritesMarks();
    void rewrittenMarkTurnsOkOnRightAnswer_data();
    void rewrittenMarkTurnsOkOnRightAnswer();
    void answerBoxTakesAnswersLongerThanLineEditDefault();
    void oddAnswerReachesTheDrillAsTypedOrPasted_data();
    void oddAnswerReachesTheDrillAsTypedOrPasted();
    void millionCharacterPasteIsCheckedAndShownInPart_data();
    void millionCharacterPasteIsCheckedAndShownInPart();
    void everyTextReadableAtEveryLevel_data();
    void everyTextReadableAtEveryLevel();
    void focusedControlIsScrolledIntoView();

private:
    template<class T = QWidget>
    T *control(std::string_view name) const
    {
        // The search matches the object name and the class together, so a control of another class
        // than T is reported as missing. The caller gets a pointer that is not null and that the
        // form still owns.
        T *found = form->findChild<T *>(ToQString(name));
        if (!found)
            qFatal("no control %s", qPrintable(ToQString(name)));
        return found;
    }
    std::map<std::string, std::string> snapshot() const;
    QString exerciseIn(const RowOfWindow &row, int base, int offset) const;
    QString rightAnswer(const RowOfWindow &row, int offset = 0) const;
    QString bitsOf(const RowOfWindow &row, int offset = 0) const;
    void answer(const RowOfWindow &row, const QString &text);
    void paste(QLineEdit *box, const QString &text);
    void playTo(int level);
    QRect viewport() const;

    // Made afresh by init and destroyed by cleanup, so that one case's level, marks and typed
    // answers cannot reach the next.
    std::unique_ptr<TForm1> form;
};

void WindowTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    // Geometry, focus and scroll bars are only settled in a window that is on screen. A failure
    // here keeps the test function from running.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // A window without one of them fails hasEveryNamedControl, naming it;
    // the other tests would only fail for want of it.
    if (QTest::currentTestFunction() != QLatin1String("hasEveryNamedControl")) {
        for (const QString &name : NamedControls()) {
            if (!form->findChild<QWidget *>(name))
                QSKIP(qPrintable(QStringLiteral("the window has no control %1").arg(name)));
        }
    }
}

void WindowTest::cleanup()
{
    // What the learner saw of a failing case.
    if (QTest::currentTestFailed() && form) {
        // The data tag is part of the name, so that failing rows of one test do not overwrite each
        // other's pictures. A test without data has no tag, and its name then ends in "-.png".
        QString name = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                      QString::fromLatin1(QTest::currentDataTag()));
        // A run of other characters becomes one hyphen, which keeps the name valid on file
        // systems: the tag "Edit1, accelerator on N" turns into "Edit1-accelerator-on-N".
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("-"));
        const QString path = QDir::current().absoluteFilePath(name);
        if (form->grab().save(path))
            qWarning("The window as it was: %s", qPrintable(path));
    }
    // Comes after the grab above, which still needs the window.
    form.reset();
}

// Every level up to this one answered right, as fast as the window takes it.
void WindowTest::playTo(int level)
{
    // The level is read back from the window, so a call for the current level or a lower one does
    // nothing. Going from 1 to 200 takes 199 rounds, and the loop relies on Button9 raising the
    // level once the rows are right.
    while (control<QLabel>("Label21")->text().toInt() < level) {
        for (const RowOfWindow &row : CheckedRows) {
            // The text is set in one step because answers grow with the level, and simulated
            // typing would send events for each of their characters.
            control<QLineEdit>(row.answer)->setText(rightAnswer(row));
            control<QAbstractButton>(row.button)->click();
        }
        control<QAbstractButton>("Button9")->click();
    }
}

// What the window shows of its board, in its own coordinates.
QRect WindowTest::viewport() const
{
    QRect shown = form->rect();
    // Only the window's own bars count. The scratch boxes are text edits with scroll bars of their
    // own, which a recursive search would find too.
    for (QScrollBar *bar : form->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        // QRect's right edge is inclusive: a vertical bar at x 785 leaves columns 0 to 784
        // visible.
        if (bar->orientation() == Qt::Vertical)
            shown.setRight(bar->x() - 1);
        else
            shown.setBottom(bar->y() - 1);
    }
    return shown;
}

// Maps the name of each control in the layout to the text the form reports for it. Tests take one
// before they act, change the entries they expect to differ and compare with a second one, so a
// change in some other control fails as well.
std::map<std::string, std::string> WindowTest::snapshot() const
{
    std::map<std::string, std::string> texts;
    for (const Placement &placement : Layout())
        texts[placement.name.toStdString()] = form->ReadText(placement.name.toStdString());
    return texts;
}

QString WindowTest::exerciseIn(const RowOfWindow &row, int base, int offset) const
{
    // The value is read from the label on screen, so the result belongs to the exercise dealt at
    // that moment and must be fetched before Button9 deals a new one. The dereference relies on
    // the label holding digits of the row's base. An octal 17 with offset 1 is 16, written as
    // 10000 in base 2.
    const oracle::Number value = *oracle::Read(form->ReadText(row.exercise), row.base) + offset;
    return QString::fromStdString(oracle::Write(value, base));
}

QString WindowTest::rightAnswer(const RowOfWindow &row, int offset) const
{
    // An offset of 1 gives a well-formed answer that is one too large, which is how the tests
    // produce wrong answers.
    return exerciseIn(row, row.answerBase, offset);
}

QString WindowTest::bitsOf(const RowOfWindow &row, int offset) const
{
    // The same value in base 2, which is what the tests expect in Label19 for the exercise and,
    // with the answer's offset, in Label20.
    return exerciseIn(row, 2, offset);
}

void WindowTest::answer(const RowOfWindow &row, const QString &text)
{
    auto *box = control<QLineEdit>(row.answer);
    // Key clicks insert at the cursor, so a second answer to the same row would otherwise be
    // joined to the first.
    box->clear();
    QTest::keyClicks(box, text);
    QTest::mouseClick(control(row.button), Qt::LeftButton);
}

void WindowTest::hasEveryNamedControl()
{
    // The missing names are gathered and reported together. The control helper is no use here,
    // since it ends the whole run at the first name it cannot find.
    QStringList missing;
    for (const QString &name : NamedControls()) {
        if (!form->findChild<QWidget *>(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("qt/Unit1.ui has no control named %1").arg(
                                    missing.join(QStringLiteral(", ")))));
}

void WindowTest::startsWithDealtExercisesAndLayoutTexts()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Системы счисления"));
    // Its outer frame is the layout's size, where a Delphi form's is.
    QCOMPARE(form->frameGeometry(), QRect(QPoint(190, 105), DesignedSize()));
    // QFontInfo tells which family the system really matched, while the font itself would only
    // repeat the one that was asked for.
    const QFontInfo font(form->font());
    QVERIFY2(LayoutFamilies().contains(font.family()), qPrintable(font.family()));
    QVERIFY(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Cyrillic));
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(control("Label21")->font().pixelSize(), 32);

    for (const oracle::Row &row : oracle::Rows)
        QCOMPARE(control<QLabel>(row.captionLabel)->text(), ToQString(row.caption));
    // The first element spells out std::pair so that the bare braces after it can take the same
    // type. Until an answer is checked, Label19 and Label20 still show their own names.
    for (const auto &[name, text] : {std::pair{"Label19", "Label19"}, {"Label20", "Label20"}, {"Label21", "1"}})
        QCOMPARE(control<QLabel>(name)->text(), QString::fromUtf8(text));
    for (const RowOfWindow &row : CheckedRows)
        QCOMPARE(control<QPushButton>(row.button)->text(), QStringLiteral("None"));
    QCOMPARE(control<QPushButton>("Button9")->text(), QStringLiteral("Далее"));
    // The boxes are found by class and not through the tables, so one that no row mentions is
    // checked for stray text too.
    for (QLineEdit *box : form->findChildren<QLineEdit *>())
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    for (QPlainTextEdit *memo : form->findChildren<QPlainTextEdit *>())
        QVERIFY2(memo->toPlainText().isEmpty(), qPrintable(memo->objectName()));

    for (const oracle::Row &row : oracle::Rows) {
        const QString text = control<QLabel>(row.exercise)->text();
        // An exercise has five digits per level, times the row's factor: at level 1 that is 5 for
        // a factor of 1 and 10 for a factor of 2.
        QCOMPARE(text.size(), 5 * row.lengthFactor);
        // Cuts the digit list to the row's base: base 8 leaves "01234567", so an 8 in an octal
        // exercise fails. Hexadecimal letters must be lower case.
        const QString digits = QStringLiteral("0123456789abcdef").left(row.base);
        for (const QChar c : text)
            QVERIFY2(digits.contains(c), qPrintable(ToQString(row.exercise) + ": " + text));
    }
}

void WindowTest::placesEveryControl_data()
{
    QTest::addColumn<int>("index");
    // The row holds the index and not the placement because the index itself is tested, as the
    // control's position among the form's children.
    for (int i = 0; i < static_cast<int>(Layout().size()); ++i)
        QTest::newRow(qPrintable(Layout()[i].name)) << i;
}

void WindowTest::placesEveryControl()
{
    QFETCH(int, index);
    const Placement &placement = Layout()[index];
    QWidget *widget = control(placement.name.toStdString());
    // The exact class is compared, so a subclass standing in for the class named in the layout
    // fails.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), placement.className);
    QCOMPARE(widget->pos(), placement.geometry.topLeft());
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Labels size themselves to their text, which a substitute font sets.
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        QCOMPARE(widget->size(), placement.geometry.size());
    }
    // Qt keeps siblings in stacking order, the lowest first. Whatever else the form owns, such as
    // its scroll bars, therefore has to come after the controls of the layout.
    QCOMPARE(form->children().indexOf(widget), index);
}

void WindowTest::checksAnswerTypedIntoRow_data()
{
    QTest::addColumn<QString>("answerBox");
    QTest::addColumn<Answer>("kind");
    QTest::addColumn<bool>("byReturn");
    bool byReturn = false;
    for (const RowOfWindow &row : CheckedRows) {
        const QByteArray name(row.caption.data(), static_cast<qsizetype>(row.caption.size()));
        QTest::newRow(name + " right, clicked") << Box(row) << Answer::Right << false;
        QTest::newRow(name + " right, Return") << Box(row) << Answer::Right << true;
        // Wrong and empty answers by Return and by a click, in turn.
        QTest::newRow(name + " wrong") << Box(row) << Answer::Wrong << (byReturn = !byReturn);
        // Takes the opposite way to the wrong answer above. The first row checks a wrong answer by
        // Return and an empty one by a click, the second row does the reverse, and so both ways
        // are covered without doubling the table.
        QTest::newRow(name + " empty") << Box(row) << Answer::Empty << !byReturn;
    }
}

void WindowTest::checksAnswerTypedIntoRow()
{
    QFETCH(QString, answerBox);
    QFETCH(Answer, kind);
    QFETCH(bool, byReturn);
    const RowOfWindow &checked = RowOfBox(answerBox);
    const int offset = kind == Answer::Wrong ? 1 : 0;
    const QString typed = kind == Answer::Empty ? QString() : rightAnswer(checked, offset);
    // Taken before anything is typed. Only the entries changed below may differ afterwards.
    auto expected = snapshot();
    // The exercise's bits are expected whatever was answered, even for an empty box.
    expected["Label19"] = bitsOf(checked).toStdString();
    expected["Label20"] = kind == Answer::Empty ? std::string() : bitsOf(checked, offset).toStdString();
    expected[std::string(checked.answer)] = typed.toStdString();
    // A wrong or empty answer leaves the mark at the "None" it started with, so only a right one
    // changes the entry.
    if (kind == Answer::Right)
        expected[std::string(checked.button)] = "OK";

    auto *box = control<QLineEdit>(checked.answer);
    QTest::keyClicks(box, typed);
    if (byReturn)
        QTest::keyClick(box, Qt::Key_Return);
    else
        QTest::mouseClick(control(checked.button), Qt::LeftButton);

    QCOMPARE(snapshot(), expected);
}

void WindowTest::wholeLevelAdvancesWithNext()
{
    for (const RowOfWindow &row : CheckedRows)
        answer(row, rightAnswer(row));
    // A second pass, after the last answer, shows that checking one row does not undo the mark of
    // an earlier one.
    for (const RowOfWindow &row : CheckedRows)
        QCOMPARE(control<QPushButton>(row.button)->text(), QStringLiteral("OK"));
    // Taken with the level fully answered, so the comparison after the advance also demands that
    // the typed answers and both bit strings stay as they were.
    auto expected = snapshot();

    QTest::mouseClick(control("Button9"), Qt::LeftButton);

    QCOMPARE(control<QLabel>("Label21")->text(), QStringLiteral("2"));
    expected["Label21"] = std::string(1, '2');
    for (const RowOfWindow &row : CheckedRows)
        expected[std::string(row.button)] = "None";
    for (const oracle::Row &row : oracle::Rows) {
        const QString text = control<QLabel>(row.exercise)->text();
        QCOMPARE(text.size(), 10 * row.lengthFactor);
        // New exercises cannot be predicted, so their length is checked and the text shown is then
        // accepted as the expected one.
        expected[std::string(row.exercise)] = text.toStdString();
    }
    QCOMPARE(snapshot(), expected);

    // The next level is played the same way.
    for (const RowOfWindow &row : CheckedRows)
        answer(row, rightAnswer(row));
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(control<QLabel>("Label21")->text(), QStringLiteral("3"));
    // Five digits per level again: Label5 has 5 at level 1, 10 at level 2 and 15 at level 3.
    QCOMPARE(control<QLabel>("Label5")->text().size(), 15);
}

void WindowTest::nextRefusedWhileARowIsNone_data()
{
    QTest::addColumn<QString>("unanswered");
    for (const RowOfWindow &row : CheckedRows)
        QTest::newRow(qPrintable(ToQString(row.caption))) << Box(row);
}

void WindowTest::nextRefusedWhileARowIsNone()
{
    QFETCH(QString, unanswered);
    for (const RowOfWindow &row : CheckedRows) {
        // One row is left at "None" while the others are right. As the data table goes through the
        // checked rows in turn, it shows that any of them alone is enough to hold the level back.
        if (Box(row) != unanswered)
            answer(row, rightAnswer(row));
    }
    const auto before = snapshot();
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(snapshot(), before);
}

void WindowTest::exerciseLabelGrowsWithItsText()
{
    auto *label = control<QLabel>("Label13");
    const QRect before = label->geometry();
    for (const RowOfWindow &row : CheckedRows)
        answer(row, rightAnswer(row));
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(form->BoardPlaces().Of("Label13").place.x, before.x());
    QCOMPARE(form->BoardPlaces().Of("Label13").place.y, before.y());
    // The text doubles from level 1 to level 2, so the label must become more than half as wide
    // again: from 60 pixels it has to pass 90. The margin allows for digits of unequal width.
    QVERIFY2(label->width() > before.width() * 3 / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(before.width()).arg(label->width())));
    QCOMPARE(label->size(), label->sizeHint());
}

void WindowTest::tabVisitsControlsInLayoutOrder()
{
    form->activateWindow();
    // Without an active window there is no focus widget, and the loop below would dereference
    // null.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Round the layout's tab stops, back to the first.
    QStringList expected = ReadTabOrder();
    QVERIFY(!expected.isEmpty());
    expected << expected.front();
    control(expected.front().toStdString())->setFocus();
    QStringList visited;
    // The name is recorded before Tab is pressed, so with stops A, B and C the four steps record
    // A, B, C and A again, which proves that the order closes into a ring.
    for (qsizetype step = 0; step < expected.size(); ++step) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    // A text edit takes Tab as a character by default. An empty Memo1 shows that the key moved the
    // focus instead of being typed.
    QVERIFY(control<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
}

void WindowTest::labelsShowAnswersAsTyped()
{
    answer(oracle::RowOf("Edit1"), QStringLiteral("<b>1</b>"));
    // In the octal row the digit 1 becomes its three bits 001, and the characters around it come
    // back unchanged. The tags must show as text and not turn it bold.
    QCOMPARE(control<QLabel>("Label20")->text(), QStringLiteral("<b>001</b>"));
    QCOMPARE(control<QLabel>("Label20")->textFormat(), Qt::PlainText);
}

void WindowTest::typingChangesOnlyTheTypedBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("answer box") << "Edit3" << "777";
    QTest::newRow("binary answer box") << "Edit6" << "1 0 1";
    QTest::newRow("memo") << "Memo1" << "note 1";
    QTest::newRow("last memo") << "Memo4" << "0x1f";
}

void WindowTest::typingChangesOnlyTheTypedBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    auto expected = snapshot();
    // Only the typed box may change: without Return or a click on the row's button nothing is
    // checked, so marks and bit strings stay.
    expected[box.toStdString()] = typed.toStdString();
    QTest::keyClicks(form->findChild<QWidget *>(box), typed);
    QCOMPARE(snapshot(), expected);
}

void WindowTest::rowsTellScreenReadersTheirExerciseAndMark()
{
    for (const RowOfWindow &row : CheckedRows) {
        auto *exercise = control<QLabel>(row.exercise);
        auto *box = control<QLineEdit>(row.answer);
        auto *button = control<QPushButton>(row.button);
        QCOMPARE(exercise->toolTip(), exercise->text());
        QCOMPARE(box->accessibleName(), Heard(oracle::BoxHeard(row.caption, "None")));
        QCOMPARE(box->accessibleDescription(), exercise->text());
        QCOMPARE(button->accessibleName(), Heard(oracle::ButtonHeard(row.caption, "None")));
        // A wrong answer comes first, to show that the spoken mark follows the result and not
        // merely the fact that something was checked.
        answer(row, rightAnswer(row, 1));
        QCOMPARE(box->accessibleName(), Heard(oracle::BoxHeard(row.caption, "None")));
        answer(row, rightAnswer(row));
        QCOMPARE(box->accessibleName(), Heard(oracle::BoxHeard(row.caption, "OK")));
        QCOMPARE(box->accessibleDescription(), exercise->text());
        QCOMPARE(button->accessibleName(), Heard(oracle::ButtonHeard(row.caption, "OK")));
    }
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    // After the advance the descriptions have to follow the new exercises and the names have to
    // fall back to "None", though the answer boxes still hold their old text.
    for (const RowOfWindow &row : CheckedRows) {
        QCOMPARE(control(row.answer)->accessibleName(), Heard(oracle::BoxHeard(row.caption, "None")));
        QCOMPARE(control(row.answer)->accessibleDescription(), control<QLabel>(row.exercise)->text());
        QCOMPARE(control(row.button)->accessibleName(), Heard(oracle::ButtonHeard(row.caption, "None")));
    }
    QCOMPARE(control("Label18")->toolTip(), control<QLabel>("Label18")->text());
}

namespace {

// The texts a notification shows with, in turn: each showing is what a
// screen reader speaks.
class Announcements : public QObject
{
public:
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name is read while the Show event is being delivered, so the window must set the
        // text before it shows the notification.
        if (event->type() == QEvent::Show)
            shown << static_cast<QWidget *>(watched)->accessibleName();
        // Returning false lets the event go on to the widget, which is shown as usual.
        return false;
    }
};

} // namespace

void WindowTest::everyCheckAndAdvanceIsAnnounced()
{
    QList<QWidget *> notifications;
    // The notification is recognised by its accessible role, since the layout gives it no name to
    // look up.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (QAccessible::queryAccessibleInterface(widget)->role() == QAccessible::Notification)
            notifications << widget;
    }
    QCOMPARE(notifications.size(), 1);
    QWidget *notification = notifications.front();
    // Nothing of it is seen, and it takes no focus.
    QVERIFY(notification->size().isEmpty());
    QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
    Announcements announcements;
    // Installed after init has shown the window, so showings from before this point are not
    // counted.
    notification->installEventFilter(&announcements);

    const RowOfWindow &octal = oracle::RowOf("Edit1");
    const RowOfWindow &decimal = oracle::RowOf("Edit2");
    answer(decimal, rightAnswer(decimal, 1));
    // The same wrong answer again. Its announcement has the same words, so the notification must
    // be shown anew and not just keep its text; otherwise the second check would be silent.
    answer(decimal, rightAnswer(decimal, 1));
    answer(octal, rightAnswer(octal));
    QCOMPARE(announcements.shown, QStringList({Heard(oracle::ButtonHeard(decimal.caption, "None")),
                                               Heard(oracle::ButtonHeard(decimal.caption, "None")),
                                               Heard(oracle::ButtonHeard(octal.caption, "OK"))}));

    // A refused advance says nothing; one that is taken says the new level.
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(announcements.shown.size(), 3);
    for (const RowOfWindow &row : CheckedRows)
        answer(row, rightAnswer(row));
    // Answering the rows announced each check. Clearing the list leaves only what the advance
    // itself says.
    announcements.shown.clear();
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(announcements.shown, QStringList({Heard(oracle::LevelHeard(2))}));
}

void WindowTest::windowIsAFrameNamedByItsTitle()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Системы счисления"));
}

void WindowTest::controlsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("afterAdvance");
    QTest::newRow("first scratch box") << "Memo1" << "Черновик 1" << "Черновик 1";
    QTest::newRow("second scratch box") << "Memo2" << "Черновик 2" << "Черновик 2";
    QTest::newRow("third scratch box") << "Memo3" << "Черновик 3" << "Черновик 3";
    QTest::newRow("fourth scratch box") << "Memo4" << "Черновик 4" << "Черновик 4";
    // The only entry whose name changes with the advance; the others must read the same before and
    // after it.
    QTest::newRow("level") << "Label21" << Heard(oracle::LevelHeard(1)) << Heard(oracle::LevelHeard(2));
    QTest::newRow("exercise's bit string") << "Label19" << "Двоичная запись задания" << "Двоичная запись задания";
    QTest::newRow("answer's bit string") << "Label20" << "Двоичная запись ответа" << "Двоичная запись ответа";
    QTest::newRow("next") << "Button9" << "Далее" << "Далее";
    const QString caption = ToQString(oracle::RowOf("Edit2").caption);
    QTest::newRow("caption") << "Label4" << caption << caption;
}

void WindowTest::controlsSayWhatTheyAre()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, afterAdvance);
    const auto accessibleName = [&] {
        // Asks the accessibility interface, as a screen reader does. It falls back to the visible
        // text where a control has no accessible name set, so captions and buttons are covered
        // too.
        return QAccessible::queryAccessibleInterface(control(qPrintable(name)))->text(QAccessible::Name);
    };
    QCOMPARE(accessibleName(), before);
    for (const RowOfWindow &row : CheckedRows)
        answer(row, rightAnswer(row));
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    // Makes sure that the level really changed; otherwise names that should stay the same would
    // pass without being tested.
    QCOMPARE(control<QLabel>("Label21")->text(), QStringLiteral("2"));
    QCOMPARE(accessibleName(), afterAdvance);
}

void WindowTest::resultLabelsShowTheirBitsAsToolTip()
{
    QCOMPARE(control("Label19")->toolTip(), QStringLiteral("Label19"));
    QCOMPARE(control("Label20")->toolTip(), QStringLiteral("Label20"));
    const RowOfWindow &row = oracle::RowOf("Edit5");
    // The offset makes the two bit strings differ, so a tool tip taken from the wrong label is
    // noticed: an exercise worth 5 gives 101 beside 111.
    answer(row, rightAnswer(row, 2));
    QCOMPARE(control("Label19")->toolTip(), bitsOf(row));
    QCOMPARE(control("Label20")->toolTip(), bitsOf(row, 2));
}

// KDE Plasma gives every button of a program without accelerators one of its
// own by rewriting its text, as "&OK" for "OK".
void WindowTest::nextAdvancesWhenDesktopRewritesMarks()
{
    for (const RowOfWindow &row : CheckedRows) {
        answer(row, rightAnswer(row));
        // Done after the check has set the mark. The window must still count the row as right, so
        // comparing the button's raw text with "OK" would not be enough.
        control<QPushButton>(row.button)->setText(QStringLiteral("&OK"));
    }
    QTest::mouseClick(control("Button9"), Qt::LeftButton);
    QCOMPARE(control<QLabel>("Label21")->text(), QStringLiteral("2"));
    for (const RowOfWindow &row : CheckedRows)
        QCOMPARE(control<QPushButton>(row.button)->text(), QStringLiteral("None"));
}

void WindowTest::rewrittenMarkTurnsOkOnRightAnswer_data()
{
    QTest::addColumn<QString>("answerBox");
    QTest::addColumn<QString>("rewritten");
    // The three rows put the ampersand before the first, a middle and the last letter of "None".
    QTest::newRow("Edit1, accelerator on N") << Box(oracle::RowOf("Edit1")) << "&None";
    QTest::newRow("Edit7, accelerator on o") << Box(oracle::RowOf("Edit7")) << "N&one";
    QTest::newRow("Edit6, accelerator on e") << Box(oracle::RowOf("Edit6")) << "Non&e";
}

void WindowTest::rewrittenMarkTurnsOkOnRightAnswer()
{
    QFETCH(QString, answerBox);
    QFETCH(QString, rewritten);
    const RowOfWindow &checked = RowOfBox(answerBox);
    auto *button = control<QPushButton>(checked.button);
    // The button is changed before the answer is checked, so the check starts from a mark that is
    // not literally "None".
    button->setText(rewritten);
    answer(checked, rightAnswer(checked));
    QCOMPARE(button->text(), QStringLiteral("OK"));
}

void WindowTest::answerBoxTakesAnswersLongerThanLineEditDefault()
{
    const RowOfWindow &row = oracle::RowOf("Edit3");
    const QString right = rightAnswer(row);
    // QLineEdit stops at 32767 characters unless told otherwise. Zeros in front bring the text to
    // 40000 without changing its value, and since the right digits come last, a cut would lose
    // them.
    const QString pasted = QString(40000 - right.size(), QLatin1Char('0')) + right;
    QApplication::clipboard()->setText(pasted);
    auto *box = control<QLineEdit>(row.answer);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text().size(), pasted.size());
    QTest::mouseClick(control(row.button), Qt::LeftButton);
    QCOMPARE(control<QPushButton>(row.button)->text(), QStringLiteral("OK"));
}

void WindowTest::paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // Inserted at the cursor, as a user's paste would be, so the box has to be empty if it is to
    // hold exactly this text. The clipboard's former contents are replaced.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// What the learner types or pastes reaches the drill as it is, and comes
// back as plain text, whatever it holds; which answers agree is the drill's
// tests' to say.
void WindowTest::oddAnswerReachesTheDrillAsTypedOrPasted_data()
{
    QTest::addColumn<QString>("answerBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown");

    // Read digit by digit: A is 1010, C is 1100 and E is 1110. The second row looks alike but
    // holds Cyrillic letters, which are no digits and come back as they are.
    QTest::newRow("upper-case hexadecimal") << Box(oracle::RowOf("Edit4")) << "ACE" << false << "101011001110";
    QTest::newRow("Cyrillic look-alike letters") << Box(oracle::RowOf("Edit4")) << "асе" << true << "асе";
    // The blanks are dropped and the decimal number is converted as a whole: 41921 is a3c1 in base
    // 16, hence 1010 0011 1100 0001.
    QTest::newRow("blanks between digits") << Box(oracle::RowOf("Edit2")) << " 41 921 " << false << "1010001111000001";
    // The literal is split because a hexadecimal escape takes as many digits as follow it, so 377
    // would become part of the escape. Each octal digit gives three bits, which keeps the zero in
    // 011 111 111.
    QTest::newRow("control character") << Box(oracle::RowOf("Edit8")) << "\x01" "377" << true << "\x01" "011111111";
    QTest::newRow("emoji") << Box(oracle::RowOf("Edit5")) << "1f\U0001F600" << true << "11111\U0001F600";
    // A decimal answer is converted only as a whole number, so the markup leaves it entirely
    // unconverted, unlike the octal answer in labelsShowAnswersAsTyped, whose digit turns into
    // bits.
    QTest::newRow("markup") << Box(oracle::RowOf("Edit2")) << "<i>41921</i>" << false << "<i>41921</i>";
}

void WindowTest::oddAnswerReachesTheDrillAsTypedOrPasted()
{
    QFETCH(QString, answerBox);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    const RowOfWindow &checked = RowOfBox(answerBox);
    auto *box = control<QLineEdit>(checked.answer);
    // Pasting stands in for text that simulated keys do not readily give, such as an emoji or a
    // control character.
    if (pasted)
        paste(box, typed);
    else
        QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);

    QTest::mouseClick(control(checked.button), Qt::LeftButton);

    QCOMPARE(control<QLabel>("Label19")->text(), bitsOf(checked));
    QCOMPARE(control<QLabel>("Label20")->text(), shown);
}

void WindowTest::millionCharacterPasteIsCheckedAndShownInPart_data()
{
    QTest::addColumn<QString>("answerBox");
    QTest::addColumn<bool>("right");

    QTest::newRow("decimal, right behind leading zeros") << Box(oracle::RowOf("Edit2")) << true;
    QTest::newRow("decimal, Cyrillic letters") << Box(oracle::RowOf("Edit6")) << false;
}

void WindowTest::millionCharacterPasteIsCheckedAndShownInPart()
{
    QFETCH(QString, answerBox);
    QFETCH(bool, right);
    constexpr qsizetype Length = 1'000'000;
    const RowOfWindow &checked = RowOfBox(answerBox);
    // Both texts are exactly Length characters long. Zeros in front leave the right answer right,
    // while the repeated Cyrillic letter is not a digit in the first place.
    const QString typed = right ? QString(Length - rightAnswer(checked).size(), u'0') + rightAnswer(checked)
                                : QString(Length, u'я');
    // The leading zeros do not reach the label, so a right answer shows only its own bits. The
    // letters come back as typed, a million of them, and there the label may show just a
    // beginning.
    const QString shown = right ? bitsOf(checked) : typed;
    auto *box = control<QLineEdit>(checked.answer);
    paste(box, typed);
    QCOMPARE(box->text(), typed);

    // How soon the window answers again is the benchmark's figure; this
    // bound only tells a hang apart, under Wine on a busy machine too.
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(control(checked.button), Qt::LeftButton);
    // Handles the pending repaint and layout events inside the measured time, so a label that is
    // slow to draw counts as well.
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < 60'000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

    // The label shows what a screen can hold, from the left.
    const QString visible = control<QLabel>("Label20")->text();
    QVERIFY(shown.startsWith(visible));
    // An empty label would pass the check above, so a lower bound is needed. A short bit string
    // has to be shown whole, and a longer one by at least 2000 characters.
    QVERIFY(visible.size() >= std::min<qsizetype>(shown.size(), 2000));
    QCOMPARE(control<QPushButton>(checked.button)->text(), right ? QStringLiteral("OK") : QStringLiteral("None"));
}

void WindowTest::everyTextReadableAtEveryLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Checked>("checked");
    const std::pair<const char *, Checked> checks[] = {
        {"as dealt", Checked::Nothing},
        {"Edit1 one too many", Checked::Edit1OneTooMany},
        {"Edit6 right", Checked::Edit6Right},
        {"Edit7 with a Cyrillic c", Checked::Edit7WithCyrillicC},
    };
    // Seven levels times four checks make 28 rows, each with a new window that is played up to its
    // level.
    for (const int level : {1, 2, 5, 6, 8, 20, 200}) {
        for (const auto &[what, checked] : checks)
            QTest::addRow("level %d, %s", level, what) << level << checked;
    }
}

// Each exercise, both bit strings and the level are shown whole: inside the
// board's width, under no other control; the bit strings break alike and
// show where they first differ.
void WindowTest::everyTextReadableAtEveryLevel()
{
    QFETCH(int, level);
    QFETCH(Checked, checked);
    playTo(level);
    QCOMPARE(control<QLabel>("Label21")->text(), QString::number(level));
    switch (checked) {
    case Checked::Nothing:
        break;
    case Checked::Edit1OneTooMany:
        // Adding one changes at least the last bit, so both strings hold only digits and still
        // differ somewhere.
        answer(oracle::RowOf("Edit1"), rightAnswer(oracle::RowOf("Edit1"), 1));
        break;
    case Checked::Edit6Right:
        answer(oracle::RowOf("Edit6"), rightAnswer(oracle::RowOf("Edit6")));
        break;
    case Checked::Edit7WithCyrillicC: {
        // The key of a Latin "c" under the Russian layout.
        const RowOfWindow &row = oracle::RowOf("Edit7");
        QString typed = rightAnswer(row);
        // Replaces the middle character, at index 2 of a five-character answer, so that the
        // difference falls inside the text and not at its edge.
        typed[typed.size() / 2] = QChar(0x0441);
        control<QLineEdit>(row.answer)->setText(typed);
        control<QAbstractButton>(row.button)->click();
        break;
    }
    }

    // Measured only now, because the length of the texts decides whether scroll bars appear and
    // take room from the view.
    const QRect shown = viewport();
    const QString where = QStringLiteral("in a window %1 × %2").arg(shown.width()).arg(shown.height());
    QPoint scrolled;
    for (QScrollBar *bar : form->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        // Child positions are relative to the window and shift as the board scrolls. Adding a
        // bar's value undoes that: a label at x -40 with the horizontal bar at 100 lies at 60 on
        // the board. A hidden bar adds 0.
        if (bar->isVisible())
            (bar->orientation() == Qt::Vertical ? scrolled.ry() : scrolled.rx()) = bar->value();
    }
    for (const QString &name : GrowingLabels()) {
        auto *label = control<QLabel>(name.toStdString());
        // On the board as laid out, whatever part of it is scrolled into view.
        const QRect place = label->geometry().translated(scrolled);
        // Only the width is limited. A long board may reach below the window, where it is scrolled
        // into view.
        QVERIFY2(place.left() >= 0 && place.right() <= shown.right(),
                 qPrintable(QStringLiteral("%1 spans x %2 to %3 %4").arg(name).arg(place.left()).arg(place.right()).arg(where)));
        // A label on one line must be as wide as its text asks. A wrapped one is narrower by
        // design, so the next check looks at its height instead.
        QVERIFY2(label->sizeHint().width() <= label->width() || (qobject_cast<DigitsLabel *>(label)
                                                                  && qobject_cast<DigitsLabel *>(label)->isWrapped()),
                 qPrintable(QStringLiteral("%1 shows %2 of its %3 pixels").arg(name).arg(label->width()).arg(label->sizeHint().width())));
        if (auto *digits = qobject_cast<DigitsLabel *>(label); digits && digits->isWrapped())
            QVERIFY2(digits->wrappedHeight(digits->width()) <= digits->height(), qPrintable(name + QStringLiteral(" is cut below")));
        for (const Placement &placement : Layout()) {
            QWidget *other = control(placement.name.toStdString());
            if (other == label)
                continue;
            // The layout's last scratch box takes the bit strings' first
            // column of pixels, which no letter inks.
            const QRect both = Ink(other).intersected(Ink(label));
            QVERIFY2(both.width() <= 1 || both.height() <= 1,
                     qPrintable(QStringLiteral("%1 lies over %2 (%3 × %4 pixels)")
                                    .arg(other->objectName(), name).arg(both.width()).arg(both.height())));
        }
    }

    auto *exercise = control<DigitsLabel>("Label19");
    // From here on this local hides the answer method, so further rows can no longer be answered
    // in this function.
    auto *answer = control<DigitsLabel>("Label20");
    QCOMPARE(exercise->x(), answer->x());
    QCOMPARE(exercise->isWrapped(), answer->isWrapped());
    if (exercise->isWrapped()) {
        QCOMPARE(exercise->width(), answer->width());
        const QList<qsizetype> exerciseLines = exercise->lineStarts();
        const QList<qsizetype> answerLines = answer->lineStarts();
        // The two texts can differ in length and so in their number of lines. Only the lines that
        // both have can be required to start at the same character.
        const qsizetype common = std::min(exerciseLines.size(), answerLines.size());
        QCOMPARE(exerciseLines.first(common), answerLines.first(common));
    }
    // With nothing checked no mark is expected, although at level 1 the starting texts "Label19"
    // and "Label20" do differ in their last character.
    const qsizetype differ = checked == Checked::Nothing ? -1 : FirstDifference(exercise->text(), answer->text());
    QCOMPARE(exercise->mark(), differ);
    QCOMPARE(answer->mark(), differ);
    // When one text is merely the beginning of the other, the difference lies past the end of the
    // shorter one, which has no character there to compare positions with.
    if (differ >= 0 && differ < std::min(exercise->text().size(), answer->text().size())) {
        const QRect exerciseMark = exercise->markRect();
        const QRect answerMark = answer->markRect();
        QVERIFY(!exerciseMark.isEmpty() && !answerMark.isEmpty());
        // The marked bit of one stands above the marked character of the other.
        QCOMPARE(exercise->x() + exerciseMark.x(), answer->x() + answerMark.x());
    }
}

// The keyboard alone reaches every row, however long the board: the
// focused box comes into view with its exercise.
void WindowTest::focusedControlIsScrolledIntoView()
{
    // Level 20 gives exercises of at least a hundred digits, which makes the board larger than the
    // window.
    playTo(20);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const QRect shown = viewport();
    const auto bars = form->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly);
    // Without a visible scroll bar the whole board would be in view and the checks below would
    // pass without any scrolling.
    QVERIFY2(std::any_of(bars.begin(), bars.end(), [](QScrollBar *bar) { return bar->isVisible(); }),
             "the board at level 20 scrolls");
    for (const QString &name : ReadTabOrder()) {
        QWidget *focused = control(name.toStdString());
        // Gives the focus with the reason that a press of Tab would carry, so code that looks at
        // the reason acts as it would for the keyboard.
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());
        // The geometry is read after the focus change and is relative to the window, so it already
        // includes the scrolling that the focus caused.
        QVERIFY2(shown.contains(focused->geometry()),
                 qPrintable(QStringLiteral("%1 at %2, %3 is out of view").arg(name).arg(focused->x()).arg(focused->y())));
        for (const oracle::Row &row : oracle::Rows) {
            if (ToQString(row.answer) == name) {
                const QRect exercise = control(row.exercise)->geometry();
                // The exercise needs only to be partly visible, since a long one may not fit in
                // the view together with its box. Tab stops that are not answer boxes match no row
                // and skip this check.
                QVERIFY2(shown.intersects(exercise), qPrintable(name + QStringLiteral(": its exercise is out of view")));
            }
        }
    }
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
