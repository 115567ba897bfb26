<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da_DK" sourcelanguage="en_GB">
<context>
    <name>MainWindow</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TimeSlots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Circuit Breaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GroupBox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zarvo Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leq1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VU-meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correction</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theater mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load default timeslot settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summer/Winter time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Date/Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Circuitbreaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select display threshold level for sanction level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sanction level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>selected level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sanction Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sanction Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dddd d MMMM yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save SerialNumber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect microphone to XLR input and apply 94dBSPL reference signal to the microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display LED Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test leds of all three level displays, led bar and leq displays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number NLM-K7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove microphone and apply -20dBV @ 1kHz reference sine on XLR input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre Amplifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Sample Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete sample data from SD card and internal SPI flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone EQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>31.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>63</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>125</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>160</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>315</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>400</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>630</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>800</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1k25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1k6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2k5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3k15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6k3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12k5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter service password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock service mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore factory default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot and start application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a firmware (hex) file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select firmware file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start updating firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mac Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gateway Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zarvo information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For product support on the NLM-K7 sound level display and this configurator, please contact Zarvo or your dealer.

Please have the serial numbers of the NLM-K7 and of its microphone at hand; the System page shows both.

The button Zarvo Website opens the contact details in your web browser.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NLM-K7 ????</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>configurator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average A-weighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB(A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average C-weighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB(C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash Erased</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data in spi flash is deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not applicable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to load default settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default TimeSlot settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to load default timeslot settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock deviation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deviation of time NLM-K7 more then 10 seconds compared with time of this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to correct this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preamplifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>succesfull</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not saved, the file could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored, file is too short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored, no magic number detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored, file has newer structure version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored due to invalid structure version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored due to crc fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings succesfull restored from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Structure version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged: line %1 is no valid HEX record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has no end record; it may have been cut short.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no firmware data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware in the file is incomplete: it does not fill the application area of the unit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds data at address %1, outside the application area of the unit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds data for address %1 twice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Hex File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex file (*.hex);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No firmware file loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make sure to select a firmware file (*.hex) first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No NLM-K7 connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update is cancelled make sure to connect a NLM-K7 display first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma separated values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not restored, the file cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is too large to be a firmware file of this unit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds more data than the flash of the unit can take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service mode cannot be unlocked: no service access code is set up on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The web site address set up on this computer is no http or https address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The web site could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user manual is not installed with this program. It belongs here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user manual could not be opened here. Open it in a web browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings not saved, the unit&apos;s settings have not been read yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default timeslot settings not loaded, the unit&apos;s settings have not been read yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number is saved once a NLM-K7 is connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSoundPressureGraph</name>
    <message>
        <source>dB(A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB(C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SoundPressure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No date selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit display 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit display 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit display 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UIControls</name>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-weighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C-weighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unweighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leq </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>cBootloader</name>
    <message>
        <source>Update finised</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again please</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not switch off power during update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update succesfull, new application is started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flash erase/write error(s) detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update failed, checksum fault detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the unit did not answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the unit did not restart into its bootloader</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
