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

private:
    static int s_users;
};

// A link's rescans: a unit that stays listed but cannot be opened is logged once, not on every
// rescan, and again as soon as the listing changes.
class cHidListingLog {
public:
    // Logs the enumeration unless it is the one last found unopenable, and returns the serial
    // number of its last device as LogDevices does.
    const wchar_t* Log(const hid_device_info* list);
    // The unit of the last logged enumeration could not be opened; true the first time for it.
    bool Unopenable();

private:
    QString m_listing;   // what the last enumeration would log
    QString m_unopenable; // the listing last found unopenable
    bool m_repeated = false;
};
