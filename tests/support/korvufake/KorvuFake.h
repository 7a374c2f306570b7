#pragma once
// A stand-in for the two Korvu exports that the common layer calls, linked only into tests.
// It keeps a table of scripted connections instead of sockets: tests open a handle, script the
// device's reply, whether the device already holds an identical file and how long the file is,
// and read back what was sent and every progress record the callback saw. Qt-free.
//
// The two exports carry the signatures of the real library, so code under test links against
// either one unchanged.

#include "TransferRecord.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
// Sends a command with its payload (at most 8192 bytes are taken) and receives the reply.
// reply must hold 4400 bytes; *replyLen gets the whole reply length, status bytes included.
// 4002 for a handle that names no open connection, 0x8100 for a reply under 2 bytes; otherwise
// the reply status 00 00 gives 0, 00 81 gives 0x8100, 01 81 gives 0x8101, anything else 2004.
int Korvu_SendCmdDirectly(int handle, uint16_t cmd, const uint8_t* payload, uint32_t payloadLen, uint8_t* reply,
                          uint32_t* replyLen);

// Sends the local file (wide path) to the device under the given name and kind, in 1024-byte
// blocks, reporting progress through cb after each block.
int Korvu_UploadFile_Ex(int handle, const char16_t* localPath, const char* remoteName, uint8_t fileKind,
                        TransferCallback cb);
}

namespace korvufake {

// What one Korvu_SendCmdDirectly call carried.
struct SentCommand {
    int handle = 0;
    uint16_t cmd = 0;
    std::vector<uint8_t> payload;
};

// What one Korvu_UploadFile_Ex call did.
struct Upload {
    int handle = 0;
    std::u16string localPath;
    std::string remoteName;
    uint8_t fileKind = 0;
    // Every record as the callback received it, in order.
    std::vector<TransferProgress> progressSeen;
    // The state byte the callback left behind after the identical-file question (when asked).
    int answer = -1;
    // Blocks sent (each request counts, the trailing empty ones too) and data bytes sent.
    uint32_t requests = 0;
    uint32_t bytesSent = 0;
    int result = 0;
};

// Back to no connections, no script, nothing recorded.
void Reset();

// Opens a scripted connection; returns its handle (10001 for the first, lowest free slot reused).
int OpenConnection();
void CloseConnection(int handle);

// The reply payload (status bytes first) the next commands receive, until changed.
void SetReply(std::vector<uint8_t> reply);
// A reply made of the status word (low byte first) followed by the data.
void SetReplyStatus(uint16_t status, const std::vector<uint8_t>& data = {});
// A transport failure (2001, 2005...) that the next commands return before any reply; 0 clears.
void SetTransportFailure(int code);

// Whether the device reports that it already holds a file identical to the upload.
void SetIdenticalFile(bool identical);
// The upload length to use instead of the local file's; a negative value goes back to the file.
void SetFileLength(int64_t length);
// A nonzero device status returned for the upload's nth request (1-based); 0 clears.
void SetUploadFailure(uint32_t atRequest, int status);

std::vector<SentCommand> Commands();
std::vector<Upload> Uploads();

} // namespace korvufake
