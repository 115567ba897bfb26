// The language list and the INI file beside the program, which keeps the chosen language for
// users who never see the list (it is shown only with "-debug").
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include <QSettings>

namespace {

struct Language {
    const char* text; // shown as it stands, never translated
    const char* file;
    QLocale::Language language;
    QLocale::Country country;
};

const Language languages[] = {
    {"Englisch", "K7_language_english_EN.qm", QLocale::English, QLocale::UnitedKingdom},
    {"Nederlands", "K7_language_dutch_NL.qm", QLocale::Dutch, QLocale::Netherlands},
    {"Deutsch", "K7_language_german_DE.qm", QLocale::German, QLocale::Germany},
    {"Fran\xc3\xa7" "ais", "K7_language_french_FR.qm", QLocale::French, QLocale::France},
    {"Italiano", "K7_language_italian_IT.qm", QLocale::Italian, QLocale::Italy},
    {"Espanol", "K7_language_spanish_ES.qm", QLocale::Spanish, QLocale::Spain},
    {"Portugu\xc3\xaas", "K7_language_portuguese_PT.qm", QLocale::Portuguese, QLocale::Portugal},
    {"Polski", "K7_language_polish_PL.qm", QLocale::Polish, QLocale::Poland},
    {"Norsk", "K7_language_norwegian_NO.qm", QLocale::NorwegianBokmal, QLocale::Norway},
    {"Svenska", "K7_language_swedish_SE.qm", QLocale::Swedish, QLocale::Sweden},
    {"Dansk", "K7_language_danish_DK.qm", QLocale::Danish, QLocale::Denmark},
};
constexpr int LanguageCount = int(sizeof languages / sizeof languages[0]);

const QString LanguageKey = QStringLiteral("language");

} // namespace

void MainWindow::FillLanguageList()
{
    for (const Language& l : languages)
        ui->comboBoxLanguage->addItem(QString::fromUtf8(l.text),
                                      QStringLiteral(":/translations/") + QLatin1String(l.file));
}

void MainWindow::ReadIniSettings()
{
    QSettings settings(IniPath, QSettings::IniFormat);
    bool ok = false;
    int index = settings.value(LanguageKey, 0).toInt(&ok);
    // A value no entry has would leave the list without a language.
    if (!ok || index < 0 || index >= LanguageCount)
        index = 0;
    // Selecting the current entry again emits nothing.
    if (index == ui->comboBoxLanguage->currentIndex())
        LanguageChanged(index);
    else
        ui->comboBoxLanguage->setCurrentIndex(index);
}

void MainWindow::WriteIniSettings()
{
    QSettings settings(IniPath, QSettings::IniFormat);
    settings.setValue(LanguageKey, ui->comboBoxLanguage->currentIndex());
    settings.sync();
}

void MainWindow::LanguageChanged(int index)
{
    // The switch itself (translation, locale, re-texted combo boxes) is still to come.
    Q_UNUSED(index);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The re-translation of the form on QEvent::LanguageChange is still to come.
    QMainWindow::changeEvent(event);
}
