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
    // The unit of list, the enumeration just given to Log, could not be opened; true the first
    // time for this listing.
    bool Unopenable(const hid_device_info* list);

private:
    QString m_unopenable; // what the listing last found unopenable logged
    bool m_repeated = false; // the last enumeration was that listing again
};
