#include "link/chidlibrary.h"

#include <hidapi.h>

int cHidLibrary::s_users = 0;

void cHidLibrary::Acquire()
{
    ++s_users;
}

void cHidLibrary::Release()
{
    if (s_users > 0 && --s_users == 0)
        hid_exit();
}
