// Resource ids of the row icons' own pictures.
#pragma once

#define IDI_ENTRY_GENERIC 4701
#define IDI_ENTRY_FALLBACK 4702
#define IDI_ENTRY_FOLDER 4703
