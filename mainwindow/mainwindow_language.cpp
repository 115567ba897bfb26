// The language list and the INI file beside the program, which keeps the chosen language for
// users who never see the list (it is shown only with "-debug").
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "mainwindow/filecheck.h"
#include "mainwindow/mainwindow_widgets.h"
#include "protocol/records.h"
#include "widgets/uicontrols.h"

#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QFile>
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

// Why the INI file is not to be opened, or nothing if it may be (a missing one may: it reads as
// empty and is made on exit).
const char* unusableIni(const QString& path)
{
    switch (FileCheck::inspect(path, FileCheck::MaxSettingsFileBytes)) {
    case FileCheck::Result::NotRegular:
        return "is not a regular file";
    case FileCheck::Result::TooLarge:
        return "is too large for a settings file";
    case FileCheck::Result::Missing:
    case FileCheck::Result::Regular:
        break;
    }
    return nullptr;
}

} // namespace

void MainWindow::FillLanguageList()
{
    for (const Language& l : languages)
        ui->comboBoxLanguage->addItem(QString::fromUtf8(l.text),
                                      QStringLiteral(":/translations/") + QLatin1String(l.file));
}

void MainWindow::ReadIniSettings()
{
    bool ok = false;
    int index = 0;
    // QSettings would wait on a FIFO for ever and read a huge file whole before the window shows.
    if (const char* reason = unusableIni(IniPath)) {
        qWarning("ReadIniSettings-> %s %s, default language taken", qPrintable(IniPath), reason);
    } else {
        QSettings settings(IniPath, QSettings::IniFormat);
        index = settings.value(LanguageKey, 0).toInt(&ok);
    }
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
    // Writing reads the old file first; such a file is left as it is.
    if (const char* reason = unusableIni(IniPath)) {
        qWarning("WriteIniSettings-> %s %s, language not stored", qPrintable(IniPath), reason);
        return;
    }
    const int index = ui->comboBoxLanguage->currentIndex();
    // Qt replaces the file whole or not at all, so one it cannot write keeps what it holds now:
    // perhaps the chosen language, put there by an administrator.
    QFile probe(IniPath);
    const bool readable = !probe.exists() || probe.open(QIODevice::ReadOnly);
    probe.close();
    bool heldNumber = false;
    int held = 0;
    QSettings::Status status;
    {
        QSettings settings(IniPath, QSettings::IniFormat);
        held = settings.value(LanguageKey).toInt(&heldNumber);
        settings.setValue(LanguageKey, index);
        settings.sync();
        status = settings.status();
    }
    // Beside an installed program the file is not the user's to write. A line Qt cannot parse
    // gives FormatError although the file was written, and Qt keeps that first error when the
    // write fails too, so only a new read tells. That one shares the value Qt could not write
    // and tries again: a failed write shows in its status.
    bool stored = status != QSettings::AccessError;
    if (stored) {
        QSettings written(IniPath, QSettings::IniFormat);
        bool ok = false;
        stored = written.value(LanguageKey).toInt(&ok) == index && ok && written.status() != QSettings::AccessError;
    }
    if (stored)
        return;
    if (!readable)
        qWarning("WriteIniSettings-> %s cannot be read, language not stored", qPrintable(IniPath));
    else if (!heldNumber)
        qWarning("WriteIniSettings-> %s cannot be written, language not stored", qPrintable(IniPath));
    else if (held != index)
        qWarning("WriteIniSettings-> %s cannot be written and holds another language, language not stored",
                 qPrintable(IniPath));
}

void MainWindow::LanguageChanged(int index)
{
    const QString path = ui->comboBoxLanguage->itemData(index).toString();
    // A file that does not load leaves the translator empty, so the English texts show.
    Translator.load(path);
    QCoreApplication::installTranslator(&Translator);

    const Language& row = languages[index >= 0 && index < LanguageCount - 1 ? index : LanguageCount - 1];
    Locale = QLocale(row.language, row.country);
    QLocale::setDefault(Locale);

    // At start the combo boxes are still empty and these change nothing; the control set-up then
    // fills them in the new language.
    UIControls::RetranslateResponseCombo(ui->comboBoxResponse_1);
    UIControls::RetranslateResponseCombo(ui->comboBoxResponse_2);
    UIControls::RetranslateResponseCombo(ui->comboBoxResponse_3);
    UIControls::RetranslateFilterCombo(ui->comboFilter_1);
    UIControls::RetranslateFilterCombo(ui->comboFilter_2);
    UIControls::RetranslateFilterCombo(ui->comboFilter_3);
    UIControls::RetranslateEnabledCombo(ui->comboBoxDST);
    UIControls::RetranslateTimeSlotCombo(ui->comboBoxSelectTimeSlot);
    UIControls::RetranslateDisplayCombo(ui->comboBoxSanction);
    UIControls::RetranslateTheaterCombo(ui->comboBoxTheaterMode);
}

// Set at start and again after a change of language; the form does not know them.
void MainWindow::NameGraphCheckBoxes()
{
    ui->checkBoxGraphDisplay1->SetName(tr("Display 1"));
    ui->checkBoxGraphDisplay2->SetName(tr("Display 2"));
    ui->checkBoxGraphDisplay3->SetName(tr("Display 3"));
    ui->checkBoxGraphAvgAweighted->SetName(tr("Average A-weighted"));
    ui->checkBoxGraphAvgAweighted->SetLegendType(tr("dB(A)"));
    ui->checkBoxGraphAvgCweighted->SetName(tr("Average C-weighted"));
    ui->checkBoxGraphAvgCweighted->SetLegendType(tr("dB(C)"));
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Puts the form texts back, the range labels and the connection text included.
        const QString connectionText = ui->labelConnectText->text();
        ui->retranslateUi(this);
        // Once the program has said whether a unit is there, it says so again.
        if (ui->labelConnectText->text() != connectionText)
            SetConnectionText((Application && Application->Connected()) || (Bootloader && Bootloader->Connected()));
        NameGraphCheckBoxes();
        // The unit beside the Leq value follows the record; the range labels wait for the next
        // Leq refresh.
        for (int d = 0; d < K7param::Displays; ++d)
            displaySettings(ui, d).leqSpinBox->setSuffix(LeqTimeUnit(d));
        ui->dateEditSampleDate->setLocale(Locale);
        // Before the history request, which clears and redraws the graph.
        ui->customPlot->RetranslateTexts();
        on_dateEditSampleDate_userDateChanged(ui->dateEditSampleDate->date());
        ui->customPlot->setLocale(Locale);

        // The Leq labels are left to the next Leq refresh, which knows the response.
        const QString sec = tr("sec");
        const QString plus = QStringLiteral("+");
        const QString dB = QStringLiteral("dB");
        UIControls::SetRangeLabels(ui->labelMaxSanctionTime, ui->labelMinSanctionTime, 360, 1, QString(), sec);
        UIControls::SetRangeLabels(ui->labelMaxSanctionDelay, ui->labelMinSanctionDelay, 360, 1, QString(), sec);
        UIControls::SetRangeLabels(ui->labelMaxMicrophoneCorrection, ui->labelMinMicrophoneCorrection, 12, -12,
                                   plus, dB);
        UIControls::SetRangeLabels(ui->labelBrightnessMax, ui->labelBrightnessMin, 100, 10, QString(),
                                   QStringLiteral("%"));
        UIControls::SetGrYeRangeLabels(ui->labelMaxGrYe_1, ui->labelMinGrYe_1, 110, 30, plus, dB);
        UIControls::SetYeRdRangeLabels(ui->labelMaxYeRd_1, ui->labelMinYeRd_1, 130, 70, plus, dB);
        UIControls::SetGrYeRangeLabels(ui->labelMaxGrYe_2, ui->labelMinGrYe_2, 110, 30, plus, dB);
        UIControls::SetYeRdRangeLabels(ui->labelMaxYeRd_2, ui->labelMinYeRd_2, 130, 70, plus, dB);
        UIControls::SetGrYeRangeLabels(ui->labelMaxGrYe_3, ui->labelMinGrYe_3, 110, 30, plus, dB);
        UIControls::SetYeRdRangeLabels(ui->labelMaxYeRd_3, ui->labelMinYeRd_3, 130, 70, plus, dB);
        UIControls::SetGrYeRangeLabels(ui->labelMaxGrYe_4, ui->labelMinGrYe_4, 110, 30, plus, dB);
        UIControls::SetYeRdRangeLabels(ui->labelMaxYeRd_4, ui->labelMinYeRd_4, 130, 70, plus, dB);
    }
    QMainWindow::changeEvent(event);
}
