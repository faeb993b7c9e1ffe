// What the dialog's controls hold, read into plain values before a command is
// built. Selections are drop-down indexes (-1 when nothing is selected), texts
// are in the system code page (UTF-8 here), addresses are host order (most
// significant byte = first dotted octet).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct FormValues {
    // Network group (1012, 1007 to 1011, 1013, 1039, 1015).
    int netMode = 0;
    uint32_t ip = 0;
    uint32_t netmask = 0;
    uint32_t gateway = 0;
    uint32_t dns1 = 0;
    uint32_t dns2 = 0;
    std::string serverAddr;
    int serverPort = 0;
    int httpLanguage = 0;

    // Formats (1016, 1017, 1020, 1022; serial line 1036, 1034, 1041, 1068, 1067).
    int outputType = 0;
    int cardInputFormat = 0;
    int addEnter = 0;
    int addNewline = 0;
    std::string baudText;
    std::string dataBitsText;
    std::string stopBitsText;
    int parity = 0;
    int codeFormat = 0;

    // External (1025, 1029, 1033, 1026) and the hidden on/off setting 1031.
    int restart = 0;
    int workMode = 0;
    int buzzer = 0;
    int light = 0;
    int hiddenOption = 0;

    // Code prefix and suffix (1063, 1049, 1050).
    int codeAffixType = 0;
    std::string codePrefix;
    std::string codeSuffix;

    // Card affixes (1072, 1073, 1070, 1071).
    int cardUartFormat = 0;
    int cardAffixType = 0;
    std::string cardPrefix;
    std::string cardSuffix;

    // Wiegand timing in microseconds (m_wgLowPulse, m_wgHighPulse).
    int wgLowPulse = 0;
    int wgHighPulse = 0;

    // Code options of the newer reader variant (1061, 1055, 1054, 1058, 1062,
    // 1057, 1056, 1059).
    int netProtocol = 0;
    int cardNumberFormat = 0;
    int encrypt = 0;
    int usageCount = 0;
    int outputFromDigit = 0;
    int workMode2 = 0;
    std::string ntpAddr;
    std::string backupAddr;

    // Cloud group (1037, 1051, then 1040, 1042, 1043, 1047, 1045, 1046).
    int cloudProvider = 0;
    uint32_t cloudServer = 0;
    std::array<std::string, 6> cloudTexts;
};
