/*
 * Drives the main window and its line-entry dialog through real clicks and keystrokes, asserting
 * or waiting after each step before the next. Login waits for the menus, the three picks go
 * through their drop-downs, and addLine opens the dialog and fills its boxes in a fixed order. The
 * upload helpers run a timer that watches for the waiting draft while the e-Arşiv click is still
 * being handled.
 */
#include "window/window_road.h"

#include <QFile>
#include <QGroupBox>
#include <QStatusBar>
#include <QMainWindow>
#include <QTimer>

namespace kuvela::test::road {

namespace fs = std::filesystem;

void copyDemoFolder(const fs::path& home)
{
    const fs::path demo = fs::path(KUVELA_BINARY_DIR) / "demo";
    // The build must already have made the demo data; existing files in the program folder are
    // overwritten by the copy.
    ASSERT_TRUE(fs::exists(demo / "Data" / "DATA.xlsx"));
    fs::copy(demo, home, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

nlohmann::json demoScenario()
{
    QFile f(QStringLiteral(KUVELA_SOURCE_DIR "/demo/portal-scenario.json"));
    // An unreadable scenario file gives a null json; a malformed one makes parse throw.
    if (!f.open(QIODevice::ReadOnly))
        return nlohmann::json();
    return nlohmann::json::parse(f.readAll().toStdString());
}

void logIn(Form1& w, const QString& user, const QString& password)
{
    ASSERT_TRUE(typeInto(w.Text25, user));
    ASSERT_TRUE(typeInto(w.Text26, password));
    click(w.Command51);
    ASSERT_TRUE(waitFor([&] { return w.menusShownForTests(); }, "the menus after \"Giriş\"")) << w.panelText(7).toStdString();
}

void pickCompany(Form1& w, const QString& company)
{
    ASSERT_TRUE(pickFromCombo(w.Combo4, company));
}

void pickType(Form1& w, const QString& type)
{
    ASSERT_TRUE(pickFromCombo(w.Combo1, type));
}

void pickBuyer(Form1& w, const QString& buyer)
{
    ASSERT_TRUE(pickFromCombo(w.Combo3, buyer));
}

QString addLine(Form1& w, const Line& line)
{
    click(w.Command7);
    Form7* d = nullptr;
    // The predicate stores the found dialog in d, so d is only used after the wait succeeds; a
    // timeout returns the wait's message instead.
    if (auto shown = waitFor([&] { return (d = Form7::existing(w)) && d->isActiveWindow(); },
                             "the line-entry dialog coming to the front");
        !shown)
        return QString::fromStdString(shown.message());
    const auto typed = [](QWidget* box, const QString& text) {
        // An empty member skips its box, leaving whatever the dialog already holds.
        return text.isEmpty() ? ::testing::AssertionSuccess() : typeOver(box, text);
    };
    const std::function<::testing::AssertionResult()> steps[] = {
        [&] { return typed(d->Text2, line.name); },
        [&] { return typed(d->Text3, line.quantity); },
        [&] {
            // A unit that is not among the combo's entries is typed into its edit box; an empty
            // unit reaches typed and is skipped.
            if (line.unit.isEmpty() || d->Combo1->findText(line.unit, Qt::MatchExactly) < 0)
                return typed(d->Combo1->lineEdit(), line.unit);
            return pickFromCombo(d->Combo1, line.unit);
        },
        [&] { return typed(d->Text4, line.price); },
        [&] { return typed(d->Combo2->lineEdit(), line.vat); },
    };
    // The first failing step ends the line entry and its message is returned, so the later boxes
    // stay untouched.
    for (const auto& step : steps)
        if (auto done = step(); !done)
            return QString::fromStdString(done.message());
    click(d->Command4);
    return d->panelText(2);
}

bool uploadAndQuit(Form1& w, const std::function<void()>& whileWaiting)
{
    QTimer poll;
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // answered stops a second run; until the upload panel and "GÜVENLİ ÇIKIŞ" both show, each
        // 50 ms tick does nothing.
        if (answered || w.Frame26->isHidden() || w.Command50->isHidden())
            return;
        answered = true;
        if (whileWaiting)
            whileWaiting();
        click(w.Command50);
    });
    poll.start(50);
    click(w.Command12);
    // answered is only true if a tick found the waiting draft before the click on Command12
    // returned.
    return answered;
}

bool uploadAndLeave(Form1& w, const std::function<void()>& whileWaiting)
{
    const bool answered = uploadAndQuit(w, whileWaiting);
    // The panel's "X" is clicked only when the panel is still open after the quit.
    if (answered && !w.Frame26->isHidden())
        click(w.Command55);
    return answered;
}

void bringToFront(QWidget& window)
{
    // The display has no window manager to raise the window on the press: the test asks for
    // what the press would give, then clicks where no box takes the focus.
    ASSERT_TRUE(showActive(window));
    // Only a main window has a status bar to click; other windows are just shown active.
    if (auto* main = qobject_cast<QMainWindow*>(&window))
        click(main->statusBar());
}

::testing::AssertionResult keyboardIn(const QWidget& window, const QString& name)
{
    const QWidget* control = window.findChild<QWidget*>(name);
    if (!control)
        return ::testing::AssertionFailure() << nameOf(&window) << " has no " << name.toStdString();
    return keyboardOn(control);
}

} // namespace kuvela::test::road
