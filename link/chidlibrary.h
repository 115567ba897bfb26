#pragma once
// Both USB links use the one HID library of the process. Some HID backends drop handles that are
// still open when the library is released, so it is released once, by the last link to go: each
// link closes its own device before it lets go, so no handle is open at that moment.

#include <QString>

struct hid_device_info;

class cHidLibrary {
public:
    // A link starts using the library (its constructor).
    static void Acquire();
    // A link has closed its device and is gone (its destructor); the last one releases the library.
    static void Release();
    // Logs the five lines of every device of an enumeration, in list order, and returns the serial
    // number of the last one (null if the list is empty or it has none). It points into the list.
    static const wchar_t* LogDevices(const hid_device_info* list);
    // The same serial number, without logging.
    static const wchar_t* LastSerial(const hid_device_info* list);
    // What the five lines of every device would log, as one text: equal texts, equal listings.
    static QString Listing(const hid_device_info* list);

private:
    static int s_users;
};
