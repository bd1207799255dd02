// The ad configuration and verification records, as the ad layer reads them. The backend client decodes
// every reply (by exact key, leniently: absent numbers read 0, flags false, texts and lists empty).
#pragma once

#include "backend/protocol/ReplyDecoder.h"
#include "backend/protocol/ServerReply.h"
