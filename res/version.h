// The version of both programs and the maker's details, for their version
// records.
#pragma once

#define ORBILO_VERSION 3, 2, 0, 1
#define ORBILO_VERSION_TEXT "3, 2, 0, 1"
#define ORBILO_MAKER "Ostravin"
#define ORBILO_LEGAL "Copyright (C) 2002 Ostravin"
#define ORBILO_WEB "www.ostravin.example"
