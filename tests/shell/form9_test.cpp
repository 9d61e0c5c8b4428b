// The contact form on the main window, sending through a real local SMTP server.
#include "fixtures/smtp_fixture.h"
#include "shell/dialog_window.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "shell/button_kind.h"
#include "shell/form1.h"
#include "shell/form9.h"
#include "shell/program_end.h"
#include "support/fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace kuvela {
namespace {

using test::LocalSmtpServer;

// Shown in the form's message line when the settings hold no complete account, both as the form
// opens and when sending is tried.
const QString kNotConfigured = QStringLiteral("E-posta gönderimi ayarlanmamış: SMTP hesabı tanımlı değil.");
const QString kSendError = QStringLiteral("Mesaj iletimi sırasında bir hata oluştu !");
const QString kSent = QStringLiteral("Mesajınız başarıyla iletildi...");
// The support mailbox written into the settings; it also appears in Label1 once configured and in
// the notice that refuses a second message.
const QString kSupport = QStringLiteral("destek@kuvela.test");
const QString kAccount = QStringLiteral("gonderen@kuvela.test");
// The error dialogs are checked never to contain this password.
const QString kPassword = QStringLiteral("Gizli-Şifre-465");
// Green marks the enabled send button and unlocked contact fields, grey the locked fields, and
// white the disabled send button.
const QColor kGreen(192, 255, 192), kGrey(192, 192, 192), kWhite(Qt::white);

class Form9Test : public ::testing::Test {
protected:
    Form9Test()
    {
        // The main window is built after these replacements and a workbook are in place, so its
        // start-up runs to the end.
        previousDesktop_ = Desktop::replace(kuvela::test::windowTestDesktop());
        previousClock_ = Clock::replace(std::make_unique<ManualClock>(QDateTime(QDate(2024, 3, 3), QTime(9, 5))));
        home_.writeData(test::standardData());
    }
    ~Form9Test() override
    {
        // The main window and its form are destroyed first, while the replaced desktop and clock
        // are still installed.
        main_.reset();
        Desktop::replace(std::move(previousDesktop_));
        Clock::replace(std::move(previousClock_));
    }

    // The program's settings file, as the maker's set-up would write it.
    void configure(const std::vector<std::pair<QString, QVariant>>& values)
    {
        // Writes the given keys into the INI file at the path that Settings::forProgram reports,
        // creating its directory first; keys not given keep their values, so calls add up, and the
        // values reach the file when ini is destroyed at the end of the call.
        const Settings settings = Settings::forProgram();
        QDir().mkpath(QString::fromStdU16String(settings.file().parent_path().u16string()));
        QSettings ini(QString::fromStdU16String(settings.file().u16string()), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            ini.setValue(key, value);
    }
    void configure(const LocalSmtpServer& server)
    {
        // A complete account aimed at the local server, with its CA file so the server's
        // certificate can be checked.
        configure({{"support/mailbox", kSupport}, {"support/phone", "0212 000 00 00"}, {"mail/host", "127.0.0.1"},
                   {"mail/port", server.port()}, {"mail/user", kAccount}, {"mail/password", kPassword},
                   {"mail/cafile", server.caFile()}, {"mail/timeout", "20"}});
    }

    Form9& open()
    {
        // One main window per test, built on the first open; the boxes from its start-up are
        // cleared so tests see only the form's.
        if (!main_) {
            main_ = std::make_unique<Form1>();
            dialogs_->clear();  // whatever the start-up had to say
        }
        // Pressing help either opens the form or brings back the one that is already open, which
        // is then found by its object name.
        main_->help_Click();
        auto* form = main_->findChild<Form9*>(QStringLiteral("Form9"));
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // A message ready to go: a subject chosen, text typed.
    static void compose(Form9& f, int subject, const QString& text)
    {
        // The index counts in the subject list: 1 is Hata Bildirimi and 3 is Öneri.
        f.Combo1->setCurrentIndex(subject);
        f.Text1->setPlainText(text);
    }

    // Panel 2 of the form's status bar is its message line.
    QString panel2(Form9& f) const { return f.StatusBar1->panelText(2); }

    test::ProgramFolder home_;
    ScopedRecordingDialogs dialogs_;
    ScopedRecordingProgramEnd end_;
    std::unique_ptr<Desktop> previousDesktop_;
    std::unique_ptr<Clock> previousClock_;
    std::unique_ptr<Form1> main_;
};

TEST_F(Form9Test, OpensNotModalOnceWithItsControls)
{
    Form9& f = open();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(&open(), &f) << "a second press shows the same form";
    EXPECT_EQ(main_->findChildren<Form9*>().size(), 1);

    EXPECT_EQ(f.windowTitle(), "Kuvela - Yardım");
    EXPECT_TRUE(f.Label1->text().startsWith(
        "Aşağıdaki form aracılığı ile yardım taleplerinizi, programla ilgili yaşadığınız problemleri, sorularınızı, "
        "görüş ve önerilerinizi bize iletebilirsiniz."));
    QStringList subjects;
    for (int i = 0; i < f.Combo1->count(); ++i)
        subjects << f.Combo1->itemText(i);
    EXPECT_EQ(subjects, (QStringList{"Yardım Talebi", "Hata Bildirimi", "Eleştiri", "Öneri", "Program hakkında soru",
                                     "Diğer bir konu"}));
    EXPECT_EQ(f.Combo1->currentText(), "Konu Seçiniz");
    EXPECT_EQ(f.Text1->toPlainText(), "Mesajınız:\n");
    EXPECT_EQ(f.Check1->text(), "Geri dönüş için aşağıda belirttiğim yoldan tarafıma ulaşılsın.");
    EXPECT_EQ(f.Label3->text(), "E- Posta adresim  :");
    EXPECT_EQ(f.Label4->text(), "Telefon Numaram :");
    EXPECT_EQ(f.Command1->text(), "GÖNDER");
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(f.ProgressBar1->isHidden());
    // This is the main window's check box; a successful send ticks it.
    EXPECT_EQ(main_->Check1->text(), "Helped");
    // No account in the settings: the form says so at once.
    EXPECT_EQ(panel2(f), kNotConfigured);
}

TEST_F(Form9Test, AnswerBoxUnlocksAndClearsTheContactFields)
{
    Form9& f = open();
    for (QLineEdit* box : {f.Text2, f.Text3}) {
        // The contact fields stay locked and grey until the answer box is ticked.
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(test::backColour(box), kGrey);
    }
    f.Check1->click();
    f.Text2->setText(QStringLiteral("kullanici@ornek.test"));
    f.Text3->setText(QStringLiteral("0555 111 22 33"));
    for (QLineEdit* box : {f.Text2, f.Text3}) {
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_EQ(test::backColour(box), kGreen);
    }
    // Unticking empties both fields and locks them again.
    f.Check1->click();
    for (QLineEdit* box : {f.Text2, f.Text3}) {
        EXPECT_EQ(box->text(), "");
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(test::backColour(box), kGrey);
    }
}

TEST_F(Form9Test, SendsNothingWithoutSubjectOrAccount)
{
    Form9& f = open();
    f.Text1->setPlainText(QStringLiteral("Merhaba"));
    // Changing the text empties the message line and turns the send button on, in green.
    EXPECT_EQ(panel2(f), "") << "a change of the text empties the message line";
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_EQ(test::backColour(f.Command1), kGreen);

    f.Command1->click();
    EXPECT_EQ(panel2(f), "Mesaj göndermeden önce lütfen bir konu seçiniz...");
    // Index 0 is a real subject, so the missing account is reported next.
    f.Combo1->setCurrentIndex(0);
    f.Command1->click();
    EXPECT_EQ(panel2(f), kNotConfigured);
    // Half an account is no account.
    configure({{"support/mailbox", kSupport}, {"mail/host", "127.0.0.1"}, {"mail/user", kAccount}});
    f.Command1->click();
    EXPECT_EQ(panel2(f), kNotConfigured);
    EXPECT_TRUE(dialogs_->shown().empty());
    // No box appears and no message counts as sent.
    EXPECT_FALSE(main_->Check1->isChecked());
}

TEST_F(Form9Test, SendsOneMessagePerRun)
{
    LocalSmtpServer server(kAccount, kPassword);
    ASSERT_TRUE(server.ready()) << server.error().toStdString();
    configure(server);
    Form9& f = open();
    EXPECT_TRUE(f.Label1->text().contains(kSupport));
    EXPECT_EQ(panel2(f), "");
    // Index 3 sends Öneri as the subject.
    compose(f, 3, QStringLiteral("Mesajınız:\nFatura ekranı çok güzel.\nTeşekkürler"));
    f.Check1->click();
    f.Text2->setText(QStringLiteral("kullanici@ornek.test"));
    f.Text3->setText(QStringLiteral("0555 111 22 33"));
    QDir().mkpath(QStringLiteral(KUVELA_BINARY_DIR "/screenshots"));
    f.grab().save(QStringLiteral(KUVELA_BINARY_DIR "/screenshots/form9_contact.png"));
    // The server is read straight after the click, so the send completes within it.
    f.Command1->click();

    ASSERT_EQ(server.count(), 1) << dialogs_->texts().join('|').toStdString();
    const QJsonObject read = server.read(1);
    EXPECT_EQ(read["from"].toString(), kAccount);
    EXPECT_EQ(read["to"].toString(), kSupport);
    EXPECT_EQ(read["cc"].toString(), "");
    EXPECT_EQ(read["subject"].toString(), "Öneri");
    // Line breaks in the text are sent as CRLF, and the two contact lines are added after it.
    EXPECT_EQ(read["body"].toString(), "Mesajınız:\r\nFatura ekranı çok güzel.\r\nTeşekkürler\r\n"
                                       "Gönderen E-postası : kullanici@ornek.test\r\n"
                                       "Gönderen Telefonu : 0555 111 22 33");
    EXPECT_EQ(server.envelope(1)["login"].toString(), kAccount);
    EXPECT_EQ(panel2(f), kSent);
    EXPECT_TRUE(main_->Check1->isChecked());
    // After a successful send the button is off and white, and the bar is hidden at 100.
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_EQ(test::backColour(f.Command1), kWhite);
    EXPECT_TRUE(f.ProgressBar1->isHidden());
    EXPECT_EQ(f.ProgressBar1->value(), 100);
    EXPECT_TRUE(dialogs_->shown().empty());

    // A second message in the same run is refused with the notice.
    f.Text1->appendPlainText(QStringLiteral("Bir şey daha"));
    f.Command1->click();
    EXPECT_EQ(server.count(), 1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs_->shown()[0].text,
              "Kullanıcılarımıza günlük 1 adet mesaj iletme imkanı verilmiştir. İlave sorularınız için "
              "destek@kuvela.test hesabımıza mail gönderiniz. Anlayışınız için teşekkür ederiz.");
}

// A subject typed by hand goes as typed, a line break in it as a blank; empty
// contact fields go empty.
TEST_F(Form9Test, TypedSubjectWithLineBreakAddsNoHeader)
{
    LocalSmtpServer server(kAccount, kPassword);
    ASSERT_TRUE(server.ready()) << server.error().toStdString();
    configure(server);
    Form9& f = open();
    // With the text empty, the body starts with a line break, and the contact lines are added with
    // empty values even though the answer box is unticked.
    f.Text1->setPlainText(QString());
    // The typed subject holds a CRLF, which is sent as a single space, so no Bcc header and no
    // extra recipient comes of it.
    f.Combo1->setEditText(QStringLiteral("Soru\r\nBcc: gizli@ornek.test"));
    f.Command1->click();

    ASSERT_EQ(server.count(), 1) << dialogs_->texts().join('|').toStdString();
    const QJsonObject read = server.read(1);
    EXPECT_EQ(read["subject"].toString(), "Soru Bcc: gizli@ornek.test");
    for (const QJsonValue& name : read["header_names"].toArray())
        EXPECT_NE(name.toString().toLower(), "bcc");
    EXPECT_EQ(server.envelope(1)["rcpt_tos"].toArray().size(), 1);
    EXPECT_EQ(read["body"].toString(), "\r\nGönderen E-postası : \r\nGönderen Telefonu : ");
}

TEST_F(Form9Test, FailuresAreShownAndLeaveTheNextTryOpen)
{
    LocalSmtpServer server(kAccount, kPassword);
    ASSERT_TRUE(server.ready()) << server.error().toStdString();
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> settings;
        QString reading;
    };
    // One setting is broken per case; each gives its own heading in the dialog, while the message
    // line always shows kSendError.
    const Case cases[] = {
        {"wrong password", {{"mail/password", "yanlış"}}, "Sunucu yetki hatası ! "},
        {"nothing listening", {{"mail/port", test::closedPort()}}, " İnternet bağlantı hatası ! "},
        {"server not trusted", {{"mail/cafile", ""}}, "Mesaj iletimi sırasında bir hata oluştu !"},
    };
    configure(server);
    Form9& f = open();
    for (const Case& c : cases) {
        // The full account is written again before each case's change, so only one key is wrong at
        // a time.
        configure(server);
        configure(c.settings);
        dialogs_->clear();
        // Composing again turns the button back on after the previous failure turned it off.
        compose(f, 1, QStringLiteral("Hata: ") + c.name);
        ASSERT_TRUE(f.Command1->isEnabled()) << c.name;
        f.Command1->click();

        EXPECT_EQ(panel2(f), kSendError) << c.name;
        EXPECT_FALSE(f.Command1->isEnabled()) << c.name;
        EXPECT_EQ(test::backColour(f.Command1), kWhite) << c.name;
        EXPECT_TRUE(f.ProgressBar1->isHidden()) << c.name;
        EXPECT_FALSE(main_->Check1->isChecked()) << c.name;
        ASSERT_EQ(dialogs_->shown().size(), 1u) << c.name;
        const QString box = dialogs_->shown()[0].text;
        // The dialog opens with the case's heading and a line break, and a description follows.
        EXPECT_TRUE(box.startsWith(c.reading + "\n")) << c.name << ": " << box.toStdString();
        EXPECT_GT(box.size(), c.reading.size() + 1) << c.name << ": the description follows";
        EXPECT_FALSE(box.contains(kPassword)) << c.name;
    }
    // None of the failed tries delivered a message.
    EXPECT_EQ(server.count(), 0);
}

} // namespace
} // namespace kuvela
