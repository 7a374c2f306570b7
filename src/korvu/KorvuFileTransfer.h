#pragma once
// Whole-file transfers of one device connection, in chunks, with resume: before any data the
// device reports the length and MD5 digest of its copy, and the transfer continues after the
// part both sides share, starts again, or (files identical) asks the caller's callback.
// Every method returns a code of Korvu.h.

#include "Korvu.h"

#include <cstdint>
#include <string>
#include <vector>

class CKorvuDevice;

class CKorvuFileTransfer {
public:
    CKorvuFileTransfer(CKorvuDevice& device, TransferCallback callback)
        : m_device(device), m_callback(callback)
    {
    }

    // The download decision alone (30202); a nonzero flag in the reply leaves *decision as it is.
    int GetFileInfo(const std::string& localPath, const std::string& deviceName, uint8_t kind,
                    uint16_t* decision);
    // 1024-byte chunks (30202, 30204).
    int Download(const std::string& localPath, const std::string& deviceName, uint8_t kind);
    // The system log (30206, 30204) in chunks of chunkSize; the two log values of the decision
    // reply go to the outputs.
    int DownloadLog(const std::string& localPath, const std::string& deviceName, uint8_t kind,
                    uint16_t chunkSize, uint32_t* firstValue, uint32_t* secondValue);
    // 1024-byte chunks (30202, 30203); the local file is read as the chunks go.
    int Upload(const std::string& localPath, const std::string& deviceName, uint8_t kind);
    // The local file read as it goes, 4096-byte chunks; an empty file sends nothing.
    int UploadStreamed(const std::string& localPath, const std::string& deviceName, uint8_t kind);
    // 30205; the reply's status is not examined.
    int Delete(const std::string& deviceName);

private:
    struct Decision {
        uint16_t status = 0;
        uint8_t flag = 0;
        uint32_t deviceLength = 0;
        uint8_t digest[16] = {};
        uint32_t logValues[2] = {0, 0};
    };

    // The upload decision (30202 with length 0) and the identical-file question: where to
    // start, or keep (the caller keeps the device's file and nothing is sent).
    int UploadStart(int fd, uint32_t localLength, uint8_t kind, const std::string& deviceName,
                    uint32_t& start, bool& keep);
    // The local part against the device's length and digest of as many bytes.
    static int DownloadDecision(uint32_t localLength, const uint8_t* localDigest,
                                const Decision& info);
    int AskInfo(uint16_t command, uint8_t kind, uint32_t length, const std::string& deviceName,
                Decision& decision);
    // The identical-file question: true to transfer again from the start; false when the
    // caller keeps the file (the finishing callback is then made).
    bool SendAgain();
    void Report(uint8_t state, uint8_t percent);
    int ReceiveChunks(int fd, uint8_t kind, const std::string& deviceName, uint16_t chunkSize,
                      uint32_t start, uint32_t deviceLength);
    // The chunks from start to the local length, read from fd as they go, then the closing
    // empty requests.
    int SendChunks(int fd, uint32_t localLength, uint32_t start, uint32_t chunkSize, uint8_t kind,
                   const std::string& deviceName, bool floatPercent);
    int DownloadWith(uint16_t infoCommand, const std::string& localPath,
                     const std::string& deviceName, uint8_t kind, uint16_t chunkSize,
                     uint32_t* firstValue, uint32_t* secondValue);

    CKorvuDevice& m_device;
    TransferCallback m_callback;
};
