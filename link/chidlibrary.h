#pragma once
// Both USB links use the one HID library of the process. Some HID backends drop handles that are
// still open when the library is released, so it is released once, by the last link to go: each
// link closes its own device before it lets go, so no handle is open at that moment.

class cHidLibrary {
public:
    // A link starts using the library (its constructor).
    static void Acquire();
    // A link has closed its device and is gone (its destructor); the last one releases the library.
    static void Release();

private:
    static int s_users;
};
