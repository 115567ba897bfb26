<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_GB">
<context>
    <name>MainWindow</name>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuratie</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historie</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informatie</translation>
    </message>
    <message>
        <source>Displays</source>
        <translation>Displays</translation>
    </message>
    <message>
        <source>TimeSlots</source>
        <translation>Tijdvakken</translation>
    </message>
    <message>
        <source>Circuit Breaker</source>
        <translation>Stroomonderbreker</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibratie</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>GroupBox</source>
        <translation>Groepsvak</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>Handleiding</translation>
    </message>
    <message>
        <source>Zarvo Website</source>
        <translation>Zarvo-website</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporteren</translation>
    </message>
    <message>
        <source>Leq1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Leq2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leq3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 1</source>
        <translation>Display 1</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Respons</translation>
    </message>
    <message>
        <source>1min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green/Yellow Threshold</source>
        <translation>Drempel groen/geel</translation>
    </message>
    <message>
        <source>+40dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+110dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow/Red Threshold</source>
        <translation>Drempel geel/rood</translation>
    </message>
    <message>
        <source>Display 2</source>
        <translation>Display 2</translation>
    </message>
    <message>
        <source>Display 3</source>
        <translation>Display 3</translation>
    </message>
    <message>
        <source>VU-meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microfoon</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correctie</translation>
    </message>
    <message>
        <source>-12dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+12dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illumination</source>
        <translation>Verlichting</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helderheid</translation>
    </message>
    <message>
        <source>10%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto ambient light correction</source>
        <translation>Automatische correctie voor omgevingslicht</translation>
    </message>
    <message>
        <source>Theater mode</source>
        <translation>Theatermodus</translation>
    </message>
    <message>
        <source>Display1</source>
        <translation>Display1</translation>
    </message>
    <message>
        <source>Display2</source>
        <translation>Display2</translation>
    </message>
    <message>
        <source>Display3</source>
        <translation>Display3</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Geselecteerd</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Maandag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dinsdag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Woensdag</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donderdag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Vrijdag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Zaterdag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Zondag</translation>
    </message>
    <message>
        <source>Load default timeslot settings</source>
        <translation>Standaardinstellingen van de tijdvakken laden</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Time Adjust</source>
        <translation>Tijd instellen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <source>Summer/Winter time</source>
        <translation>Zomer-/wintertijd</translation>
    </message>
    <message>
        <source>Set Date/Time</source>
        <translation>Datum/tijd instellen</translation>
    </message>
    <message>
        <source>Circuitbreaker</source>
        <translation>Stroomonderbreker</translation>
    </message>
    <message>
        <source>Select display threshold level for sanction level</source>
        <translation>Kies het drempelniveau van het display dat het sanctieniveau bepaalt</translation>
    </message>
    <message>
        <source>Sanction level</source>
        <translation>Sanctieniveau</translation>
    </message>
    <message>
        <source>selected level</source>
        <translation>gekozen niveau</translation>
    </message>
    <message>
        <source>Sanction Delay</source>
        <translation>Sanctievertraging</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Sanction Time</source>
        <translation>Sanctieduur</translation>
    </message>
    <message>
        <source>Select Date</source>
        <translation>Datum kiezen</translation>
    </message>
    <message>
        <source>dddd d MMMM yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Graph</source>
        <translation>Grafieken tonen</translation>
    </message>
    <message>
        <source>Sample Data</source>
        <translation>Meetgegevens</translation>
    </message>
    <message>
        <source>Serial Number Microphone</source>
        <translation>Serienummer microfoon</translation>
    </message>
    <message>
        <source>Enter serial number</source>
        <translation>Voer het serienummer in</translation>
    </message>
    <message>
        <source>Save SerialNumber</source>
        <translation>Serienummer opslaan</translation>
    </message>
    <message>
        <source>Microphone sensitivity</source>
        <translation>Microfoongevoeligheid</translation>
    </message>
    <message>
        <source>Connect microphone to XLR input and apply 94dBSPL reference signal to the microphone</source>
        <translation>Sluit de microfoon aan op de XLR-ingang en bied de microfoon een referentiesignaal van 94dBSPL aan</translation>
    </message>
    <message>
        <source>Display LED Test</source>
        <translation>Ledtest displays</translation>
    </message>
    <message>
        <source>Test leds of all three level displays, led bar and leq displays</source>
        <translation>Test de leds van alle drie niveaudisplays, de ledbalk en de Leq-displays</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>Test starten</translation>
    </message>
    <message>
        <source>Serial Number NLM-K7</source>
        <translation>Serienummer NLM-K7</translation>
    </message>
    <message>
        <source>Gain Adjust</source>
        <translation>Versterking instellen</translation>
    </message>
    <message>
        <source>Remove microphone and apply -20dBV @ 1kHz reference sine on XLR input</source>
        <translation>Verwijder de microfoon en bied een referentiesinus van -20dBV @ 1kHz aan op de XLR-ingang</translation>
    </message>
    <message>
        <source>Pre Amplifier</source>
        <translation>Voorversterker</translation>
    </message>
    <message>
        <source>Delete Sample Data</source>
        <translation>Meetgegevens wissen</translation>
    </message>
    <message>
        <source>Delete sample data from SD card and internal SPI flash</source>
        <translation>Meetgegevens wissen van de SD-kaart en het interne SPI-flashgeheugen</translation>
    </message>
    <message>
        <source>Delete Samples</source>
        <translation>Metingen wissen</translation>
    </message>
    <message>
        <source>Microphone EQ</source>
        <translation>Microfoon-EQ</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>25</source>
        <translation>25</translation>
    </message>
    <message>
        <source>31.5</source>
        <translation>31.5</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>63</source>
        <translation>63</translation>
    </message>
    <message>
        <source>80</source>
        <translation>80</translation>
    </message>
    <message>
        <source>100</source>
        <translation>100</translation>
    </message>
    <message>
        <source>125</source>
        <translation>125</translation>
    </message>
    <message>
        <source>160</source>
        <translation>160</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>250</source>
        <translation>250</translation>
    </message>
    <message>
        <source>315</source>
        <translation>315</translation>
    </message>
    <message>
        <source>400</source>
        <translation>400</translation>
    </message>
    <message>
        <source>500</source>
        <translation>500</translation>
    </message>
    <message>
        <source>630</source>
        <translation>630</translation>
    </message>
    <message>
        <source>800</source>
        <translation>800</translation>
    </message>
    <message>
        <source>1k</source>
        <translation>1k</translation>
    </message>
    <message>
        <source>1k25</source>
        <translation>1k25</translation>
    </message>
    <message>
        <source>1k6</source>
        <translation>1k6</translation>
    </message>
    <message>
        <source>2k</source>
        <translation>2k</translation>
    </message>
    <message>
        <source>2k5</source>
        <translation>2k5</translation>
    </message>
    <message>
        <source>3k15</source>
        <translation>3k15</translation>
    </message>
    <message>
        <source>4k</source>
        <translation>4k</translation>
    </message>
    <message>
        <source>5k</source>
        <translation>5k</translation>
    </message>
    <message>
        <source>6k3</source>
        <translation>6k3</translation>
    </message>
    <message>
        <source>8k</source>
        <translation>8k</translation>
    </message>
    <message>
        <source>10k</source>
        <translation>10k</translation>
    </message>
    <message>
        <source>12k5</source>
        <translation>12k5</translation>
    </message>
    <message>
        <source>16k</source>
        <translation>16k</translation>
    </message>
    <message>
        <source>20k</source>
        <translation>20k</translation>
    </message>
    <message>
        <source>Service Password</source>
        <translation>Servicewachtwoord</translation>
    </message>
    <message>
        <source>Enter service password</source>
        <translation>Voer het servicewachtwoord in</translation>
    </message>
    <message>
        <source>Unlock service mode</source>
        <translation>Servicemodus ontgrendelen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Instellingen opslaan</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Back-up</translation>
    </message>
    <message>
        <source>Load settings</source>
        <translation>Instellingen laden</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Standaardinstellingen</translation>
    </message>
    <message>
        <source>Restore factory default</source>
        <translation>Fabrieksinstellingen herstellen</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Apparaat</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Applicatie</translation>
    </message>
    <message>
        <source>Bootloader</source>
        <translation>Bootloader</translation>
    </message>
    <message>
        <source>Reboot and start application</source>
        <translation>Herstarten en de applicatie starten</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Herstarten</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Bestandsnaam</translation>
    </message>
    <message>
        <source>Select a firmware (hex) file</source>
        <translation>Kies een firmwarebestand (hex)</translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation>Firmwarebestand kiezen</translation>
    </message>
    <message>
        <source>Start updating firmware</source>
        <translation>Het bijwerken van de firmware starten</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Bijwerken</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Netwerkinstellingen</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Mac Address</source>
        <translation>MAC-adres</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-adres</translation>
    </message>
    <message>
        <source>Subnet</source>
        <translation>Subnet</translation>
    </message>
    <message>
        <source>Gateway Address</source>
        <translation>Gateway-adres</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Drukknop</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Zarvo information</source>
        <translation>Zarvo-informatie</translation>
    </message>
    <message>
        <source>For product support on the NLM-K7 sound level display and this configurator, please contact Zarvo or your dealer.

Please have the serial numbers of the NLM-K7 and of its microphone at hand; the System page shows both.

The button Zarvo Website opens the contact details in your web browser.</source>
        <translation>Neem voor productondersteuning bij het NLM-K7 geluidsniveaudisplay en deze configurator contact op met Zarvo of uw dealer.

Houd de serienummers van de NLM-K7 en van de microfoon bij de hand; de pagina Systeem toont ze allebei.

De knop Zarvo-website opent de contactgegevens in uw webbrowser.</translation>
    </message>
    <message>
        <source>NLM-K7 ????</source>
        <translation>NLM-K7 ????</translation>
    </message>
    <message>
        <source>@</source>
        <translation>@</translation>
    </message>
    <message>
        <source>configurator</source>
        <translation>configurator</translation>
    </message>
    <message>
        <source>Average A-weighted</source>
        <translation>Gemiddelde A-gewogen</translation>
    </message>
    <message>
        <source>dB(A)</source>
        <translation>dB(A)</translation>
    </message>
    <message>
        <source>Average C-weighted</source>
        <translation>Gemiddelde C-gewogen</translation>
    </message>
    <message>
        <source>dB(C)</source>
        <translation>dB(C)</translation>
    </message>
    <message>
        <source>Flash Erased</source>
        <translation>Flash gewist</translation>
    </message>
    <message>
        <source>Data in spi flash is deleted</source>
        <translation>De gegevens in het SPI-flashgeheugen zijn gewist</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbonden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>niet verbonden</translation>
    </message>
    <message>
        <source>not applicable</source>
        <translation>niet van toepassing</translation>
    </message>
    <message>
        <source>Do you want to load default settings</source>
        <translation>Wilt u de standaardinstellingen laden</translation>
    </message>
    <message>
        <source>Default TimeSlot settings</source>
        <translation>Standaardinstellingen tijdvakken</translation>
    </message>
    <message>
        <source>Do you want to load default timeslot settings</source>
        <translation>Wilt u de standaardinstellingen van de tijdvakken laden</translation>
    </message>
    <message>
        <source>Clock deviation</source>
        <translation>Afwijking van de klok</translation>
    </message>
    <message>
        <source>Deviation of time NLM-K7 more then 10 seconds compared with time of this computer.</source>
        <translation>De tijd van de NLM-K7 wijkt meer dan 10 seconden af van de tijd van deze computer.</translation>
    </message>
    <message>
        <source>Do you want to correct this</source>
        <translation>Wilt u dit corrigeren</translation>
    </message>
    <message>
        <source>preamplifier</source>
        <translation>voorversterker</translation>
    </message>
    <message>
        <source>succesfull</source>
        <translation>geslaagd</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>mislukt</translation>
    </message>
    <message>
        <source>microphone</source>
        <translation>microfoon</translation>
    </message>
    <message>
        <source>Save settings file</source>
        <translation>Instellingenbestand opslaan</translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation>Instellingenbestand</translation>
    </message>
    <message>
        <source>Backup error</source>
        <translation>Fout bij back-up</translation>
    </message>
    <message>
        <source>Settings not saved, the file could not be written</source>
        <translation>Instellingen niet opgeslagen, het bestand kon niet worden geschreven</translation>
    </message>
    <message>
        <source>Open settings file</source>
        <translation>Instellingenbestand openen</translation>
    </message>
    <message>
        <source>Settings not restored, file is too short</source>
        <translation>Instellingen niet hersteld, het bestand is te kort</translation>
    </message>
    <message>
        <source>Settings not restored, no magic number detected</source>
        <translation>Instellingen niet hersteld, geen magisch getal gevonden</translation>
    </message>
    <message>
        <source>Settings not restored, file has newer structure version</source>
        <translation>Instellingen niet hersteld, het bestand heeft een nieuwere structuurversie</translation>
    </message>
    <message>
        <source>Settings not restored due to invalid structure version</source>
        <translation>Instellingen niet hersteld vanwege een ongeldige structuurversie</translation>
    </message>
    <message>
        <source>Settings not restored due to crc fault</source>
        <translation>Instellingen niet hersteld vanwege een CRC-fout</translation>
    </message>
    <message>
        <source>Restore error</source>
        <translation>Fout bij herstellen</translation>
    </message>
    <message>
        <source>Restored settings</source>
        <translation>Instellingen hersteld</translation>
    </message>
    <message>
        <source>Settings succesfull restored from file</source>
        <translation>Instellingen met succes hersteld uit bestand</translation>
    </message>
    <message>
        <source>Structure version</source>
        <translation>Structuurversie</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Het bestand kon niet worden geopend.</translation>
    </message>
    <message>
        <source>The file is damaged: line %1 is no valid HEX record.</source>
        <translation>Het bestand is beschadigd: regel %1 is geen geldig HEX-record.</translation>
    </message>
    <message>
        <source>The file has no end record; it may have been cut short.</source>
        <translation>Het bestand heeft geen eindrecord; het is mogelijk afgebroken.</translation>
    </message>
    <message>
        <source>The file holds no firmware data.</source>
        <translation>Het bestand bevat geen firmwaregegevens.</translation>
    </message>
    <message>
        <source>The firmware in the file is incomplete: it does not fill the application area of the unit.</source>
        <translation>De firmware in het bestand is onvolledig: ze vult het applicatiegebied van het apparaat niet.</translation>
    </message>
    <message>
        <source>The file holds data at address %1, outside the application area of the unit.</source>
        <translation>Het bestand bevat gegevens op adres %1, buiten het applicatiegebied van het apparaat.</translation>
    </message>
    <message>
        <source>The file holds data for address %1 twice.</source>
        <translation>Het bestand bevat twee keer gegevens voor adres %1.</translation>
    </message>
    <message>
        <source>Open Hex File</source>
        <translation>Hex-bestand openen</translation>
    </message>
    <message>
        <source>Hex file (*.hex);;All Files (*)</source>
        <translation>Hex-bestand (*.hex);;Alle bestanden (*)</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WAARSCHUWING</translation>
    </message>
    <message>
        <source>No firmware file loaded</source>
        <translation>Geen firmwarebestand geladen</translation>
    </message>
    <message>
        <source>Make sure to select a firmware file (*.hex) first</source>
        <translation>Kies eerst een firmwarebestand (*.hex)</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Let op</translation>
    </message>
    <message>
        <source>No NLM-K7 connected</source>
        <translation>Geen NLM-K7 verbonden</translation>
    </message>
    <message>
        <source>Update is cancelled make sure to connect a NLM-K7 display first</source>
        <translation>De update is geannuleerd; sluit eerst een NLM-K7 display aan</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Bestand opslaan</translation>
    </message>
    <message>
        <source>Comma separated values</source>
        <translation>Kommagescheiden waarden</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Het bestand %1 kon niet worden geschreven.</translation>
    </message>
    <message>
        <source>Settings not restored, the file cannot be read</source>
        <translation>Instellingen niet hersteld, het bestand kan niet worden gelezen</translation>
    </message>
    <message>
        <source>The file is too large to be a firmware file of this unit.</source>
        <translation>Het bestand is te groot om een firmwarebestand van dit apparaat te zijn.</translation>
    </message>
    <message>
        <source>The file holds more data than the flash of the unit can take.</source>
        <translation>Het bestand bevat meer gegevens dan het flashgeheugen van het apparaat kan bevatten.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 bestaat al.
Wilt u het vervangen?</translation>
    </message>
    <message>
        <source>Service mode</source>
        <translation>Servicemodus</translation>
    </message>
    <message>
        <source>Service mode cannot be unlocked: no service access code is set up on this computer</source>
        <translation>Servicemodus kan niet worden ontgrendeld: op deze computer is geen servicetoegangscode ingesteld</translation>
    </message>
    <message>
        <source>The web site address set up on this computer is no http or https address</source>
        <translation>Het websiteadres dat op deze computer is ingesteld is geen http- of https-adres</translation>
    </message>
    <message>
        <source>The web site could not be opened</source>
        <translation>De website kon niet worden geopend</translation>
    </message>
    <message>
        <source>The user manual is not installed with this program. It belongs here</source>
        <translation>De gebruikershandleiding is niet met dit programma geïnstalleerd. Zij hoort hier</translation>
    </message>
    <message>
        <source>The user manual could not be opened here. Open it in a web browser</source>
        <translation>De gebruikershandleiding kon hier niet worden geopend. Open haar in een webbrowser</translation>
    </message>
    <message>
        <source>Settings not saved, the unit&apos;s settings have not been read yet</source>
        <translation>Instellingen niet opgeslagen, de instellingen van de NLM-K7 zijn nog niet gelezen</translation>
    </message>
    <message>
        <source>Default timeslot settings not loaded, the unit&apos;s settings have not been read yet</source>
        <translation>Standaardinstellingen van de tijdvakken niet geladen, de instellingen van de NLM-K7 zijn nog niet gelezen</translation>
    </message>
    <message>
        <source>The serial number is saved once a NLM-K7 is connected</source>
        <translation>Het serienummer wordt opgeslagen zodra een NLM-K7 verbonden is</translation>
    </message>
</context>
<context>
    <name>QSoundPressureGraph</name>
    <message>
        <source>dB(A)</source>
        <translation>dB(A)</translation>
    </message>
    <message>
        <source>dB(C)</source>
        <translation>dB(C)</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <source>SoundPressure</source>
        <translation>Geluidsdruk</translation>
    </message>
    <message>
        <source>No date selected</source>
        <translation>Geen datum gekozen</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limiet</translation>
    </message>
    <message>
        <source>No data found</source>
        <translation>Geen gegevens gevonden</translation>
    </message>
    <message>
        <source>Display 1</source>
        <translation>Display 1</translation>
    </message>
    <message>
        <source>Limit display 1</source>
        <translation>Limiet display 1</translation>
    </message>
    <message>
        <source>Display 2</source>
        <translation>Display 2</translation>
    </message>
    <message>
        <source>Limit display 2</source>
        <translation>Limiet display 2</translation>
    </message>
    <message>
        <source>Display 3</source>
        <translation>Display 3</translation>
    </message>
    <message>
        <source>Limit display 3</source>
        <translation>Limiet display 3</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Tijdstip</translation>
    </message>
    <message>
        <source>level</source>
        <translation>niveau</translation>
    </message>
</context>
<context>
    <name>UIControls</name>
    <message>
        <source>Enabled</source>
        <translation>Ingeschakeld</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Uitgeschakeld</translation>
    </message>
    <message>
        <source>A-weighted</source>
        <translation>A-gewogen</translation>
    </message>
    <message>
        <source>C-weighted</source>
        <translation>C-gewogen</translation>
    </message>
    <message>
        <source>Unweighted</source>
        <translation>Ongewogen</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Traag</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Snel</translation>
    </message>
    <message>
        <source>Leq </source>
        <translation>Leq </translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Time Slot</source>
        <translation>Tijdvak</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Oranje</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rood</translation>
    </message>
</context>
<context>
    <name>cBootloader</name>
    <message>
        <source>Update finised</source>
        <translation>Update voltooid</translation>
    </message>
    <message>
        <source>Try again please</source>
        <translation>Probeer het opnieuw</translation>
    </message>
    <message>
        <source>Do not switch off power during update</source>
        <translation>Schakel de voeding niet uit tijdens de update</translation>
    </message>
    <message>
        <source>Update succesfull, new application is started</source>
        <translation>Update geslaagd, de nieuwe applicatie is gestart</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Update mislukt</translation>
    </message>
    <message>
        <source>flash erase/write error(s) detected</source>
        <translation>fout(en) bij wissen/schrijven van het flashgeheugen gevonden</translation>
    </message>
    <message>
        <source>Update failed, checksum fault detected</source>
        <translation>Update mislukt, fout in de controlesom gevonden</translation>
    </message>
    <message>
        <source>the unit did not answer</source>
        <translation>het apparaat gaf geen antwoord</translation>
    </message>
    <message>
        <source>the unit did not restart into its bootloader</source>
        <translation>het apparaat is niet opnieuw opgestart in zijn bootloader</translation>
    </message>
</context>
</TS>
