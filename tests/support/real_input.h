#pragma once
// What a user does with mouse and keyboard, sent as real input events to a shown
// window: the focus moves, popups open and close, and the handlers run as they do for a user.
// A step waits for what it needs, up to a bound a busy machine stays within, and says what
// did not happen; on a quiet machine it goes on as soon as it has it.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace kuvela::test {

inline constexpr int kStepBound = 20000;  // ms

inline std::string nameOf(const QObject* o)
{
    if (!o)
        return "(none)";
    return o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName().toStdString();
}

// Waits until `done` holds; otherwise names what did not happen. More about the state it
// stopped in can be streamed onto the result.
template <class Done>
[[nodiscard]] ::testing::AssertionResult waitFor(Done done, const std::string& what, int bound = kStepBound)
{
    if (QTest::qWaitFor(done, bound))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " did not happen within " << bound / 1000 << " s";
}

// Shows the window and waits until it has the keyboard.
[[nodiscard]] inline ::testing::AssertionResult showActive(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
    return waitFor([&] { return window.isActiveWindow(); }, nameOf(&window) + " coming to the front")
           << " (the active window is " << nameOf(QApplication::activeWindow()) << ")";
}

// A click in the middle of the control: its handlers have run when this returns.
inline void click(QWidget* w)
{
    if (!w || !w->isVisible()) {
        ADD_FAILURE() << "a click on " << nameOf(w) << ", which is not on the screen";
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The window of `w` at the front with the keyboard on `w` (or on the control it passes its
// focus to), as the window itself holds it.
[[nodiscard]] inline ::testing::AssertionResult keyboardOn(const QWidget* w)
{
    if (!w)
        return ::testing::AssertionFailure() << "the keyboard on no control";
    while (w->focusProxy())
        w = w->focusProxy();
    const QWidget* window = w->window();
    return waitFor([=] { return window->isActiveWindow() && window->focusWidget() == w; },
                   nameOf(w) + " taking the keyboard")
           << " (" << nameOf(window) << (window->isActiveWindow() ? " at the front" : " behind") << ", its keyboard on "
           << nameOf(window->focusWidget()) << ")";
}

// Clicks into the control and waits for the keyboard there.
[[nodiscard]] inline ::testing::AssertionResult clickInto(QWidget* w)
{
    click(w);
    return keyboardOn(w);
}

// Types the text key by key; Turkish letters come as the keyboard gives them, as text.
inline void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What a text box shows; an empty string for anything else.
inline QString shownText(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (const auto* box = qobject_cast<const QComboBox*>(w))
        return box->currentText();
    return QString();
}

// Clicks into the box, waits for the keyboard there and types the text; done once the box
// shows it (`over`: shows nothing else, as after its own text was selected).
[[nodiscard]] inline ::testing::AssertionResult typeInto(QWidget* w, const QString& text, bool over = false)
{
    if (auto keyboard = clickInto(w); !keyboard)
        return keyboard;
    if (over) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->selectAll();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->selectAll();
    }
    typeKeys(w, text);
    return waitFor([&] { return over ? shownText(w) == text : shownText(w).contains(text); },
                   nameOf(w) + " showing the typed \"" + text.toStdString() + "\"")
           << " (it shows \"" << shownText(w).toStdString() << "\")";
}

// The text typed over what the box holds.
[[nodiscard]] inline ::testing::AssertionResult typeOver(QWidget* w, const QString& text)
{
    return typeInto(w, text, true);
}

// Clicks the entry of the combo's open list until the combo takes it and the list closes.
// A list opened by a click takes no release near that click before the double-click interval
// is over: the pointer comes to the entry across the list, as a hand moves it, and where that
// is not enough the entry is clicked again until it is taken.
[[nodiscard]] inline ::testing::AssertionResult pickFromOpenList(QComboBox* box, const QString& entry)
{
    const std::string what = nameOf(box) + " taking \"" + entry.toStdString() + "\" from its list";
    const int index = box->findText(entry, Qt::MatchExactly);
    if (index < 0)
        return ::testing::AssertionFailure() << what << ": the list does not hold it";
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window(), kStepBound))
        return ::testing::AssertionFailure() << what << ": the list did not open";
    bool taken = false;
    const QMetaObject::Connection took =
        QObject::connect(box, &QComboBox::activated, box, [&](int row) { taken = taken || row == index; });
    const QModelIndex item = list->model()->index(index, box->modelColumn(), list->rootIndex());
    list->scrollTo(item);
    QElapsedTimer sinceClick;
    const auto clickEntry = [&] {
        QWidget* viewport = list->viewport();
        const QPoint at(viewport->width() / 2, list->visualRect(item).center().y());
        for (const QPoint& to : {QPoint(1, at.y()), at}) {
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        sinceClick.start();
    };
    clickEntry();
    auto picked = waitFor(
        [&] {
            if (!taken && list->isVisible() && sinceClick.elapsed() > 100)
                clickEntry();
            return taken && !list->isVisible() && box->currentText() == entry;
        },
        what);
    QObject::disconnect(took);
    return picked << " (" << (taken ? "taken" : "not taken") << ", the list " << (list->isVisible() ? "open" : "closed")
                  << ", the combo showing \"" << box->currentText().toStdString() << "\")";
}

// Opens the combo's list and picks the entry from it.
[[nodiscard]] inline ::testing::AssertionResult pickFromCombo(QComboBox* box, const QString& entry)
{
    QWidget* face = box->isEditable() ? static_cast<QWidget*>(box->lineEdit()) : box;
    click(face);
    // A list that takes only its own entries opens on the click itself.
    if (!box->view()->isVisible())
        box->showPopup();
    return pickFromOpenList(box, entry);
}

inline void doubleClickRow(QListWidget* list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(waitFor([=] { return list->currentRow() == row; }, nameOf(list) + " on row " + std::to_string(row)));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

inline QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

} // namespace kuvela::test
