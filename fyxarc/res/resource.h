// Resource ids of the pack/unpack tool.
#pragma once

#define IDI_ARC 133
#define IDS_CLASS_NAME 109
#define IDA_ARC 140
