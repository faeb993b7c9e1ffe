// Dialog template 102: the one form of varnel, in dialog units. Labels and
// group boxes carry the Chinese texts the form shows before the text table is
// applied; the controls along the bottom edge are hidden.
#include "resource.h"
#include "varnel_template.h"

namespace {

constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE;
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kHidden = WS_CHILD | WS_TABSTOP;
constexpr DWORD kHiddenList = WS_CHILD | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kHiddenStatic = WS_CHILD;

using K = DialogItemKind;

const DialogItem kItems[] = {
    // Left column.
    {K::Button, 1000, 7, 12, 62, 14, "搜索设备", kControl},
    {K::Button, 1014, 69, 12, 79, 14, "获取当前参数", kControl},
    {K::ListBox, 1004, 7, 41, 142, 320, "", kList},

    // Network.
    {K::GroupBox, 1081, 154, 5, 298, 74, "网络参数", kStatic},
    {K::Label, 1064, 158, 14, 60, 8, "IP地址", kStatic},
    {K::IpAddress, 1007, 220, 10, 76, 12, "", kControl},
    {K::Label, 1074, 158, 27, 60, 8, "子网掩码", kStatic},
    {K::IpAddress, 1008, 220, 24, 76, 12, "", kControl},
    {K::Label, 1076, 158, 41, 60, 8, "网关", kStatic},
    {K::IpAddress, 1009, 220, 38, 76, 12, "", kControl},
    {K::Label, 1078, 158, 55, 60, 8, "域名服务器1", kStatic},
    {K::IpAddress, 1010, 220, 53, 76, 12, "", kControl},
    {K::Label, 1080, 158, 68, 60, 8, "域名服务器2", kStatic},
    {K::IpAddress, 1011, 220, 65, 76, 12, "", kControl},
    {K::Label, 1069, 310, 14, 67, 8, "网络模式", kStatic},
    {K::DropDownList, 1012, 381, 10, 68, 61, "", kList},
    {K::Label, 1075, 310, 27, 67, 8, "服务器地址", kStatic},
    {K::Edit, 1013, 381, 24, 68, 12, "", kControl},
    {K::Label, 1077, 310, 40, 67, 8, "服务器端口", kStatic},
    {K::Edit, 1039, 381, 37, 68, 12, "", kControl},
    {K::Label, 1079, 310, 53, 67, 8, "HTTP服务器语言", kStatic},
    {K::DropDownList, 1015, 381, 51, 68, 50, "", kList},
    {K::Button, 1006, 409, 64, 41, 14, "设置", kControl},

    // Formats.
    {K::GroupBox, 1082, 154, 80, 298, 92, "格式参数设置", kStatic},
    {K::Label, 1083, 257, 88, 87, 8, "输出格式选择", kStatic},
    {K::DropDownList, 1016, 344, 85, 63, 75, "", kList},
    {K::Button, 1027, 409, 84, 41, 14, "设置", kControl},
    {K::Label, 1084, 257, 103, 87, 8, "感应卡号输入格式", kStatic},
    {K::DropDownList, 1017, 344, 100, 63, 60, "", kList},
    {K::Button, 1019, 409, 98, 41, 14, "设置", kControl},
    {K::Label, 1085, 158, 119, 93, 8, "HID格式参数\u3000回车", kStatic},
    {K::DropDownList, 1020, 253, 115, 56, 56, "", kList},
    {K::Label, 1086, 313, 118, 31, 8, "换行", kStatic},
    {K::DropDownList, 1022, 344, 115, 63, 63, "", kList},
    {K::Button, 1021, 409, 113, 41, 14, "设置", kControl},
    {K::Label, 1087, 158, 134, 93, 8, "串口参数 \u3000波特率", kStatic},
    {K::DropDownList, 1036, 253, 129, 56, 55, "", kList},
    {K::Label, 1088, 314, 133, 50, 8, "数据位", kStatic},
    {K::DropDownList, 1034, 368, 130, 38, 49, "", kList},
    {K::Label, 1089, 158, 148, 93, 8, "停止位", kStatic},
    {K::DropDownList, 1041, 253, 143, 56, 51, "", kList},
    {K::Label, 1090, 315, 148, 50, 8, "奇偶校验", kStatic},
    {K::DropDownList, 1068, 368, 144, 38, 49, "", kList},
    {K::Label, 1091, 158, 161, 93, 8, "二维码串口输出格式", kStatic},
    {K::DropDownList, 1067, 253, 157, 92, 49, "", kList},
    {K::Button, 1052, 409, 155, 41, 14, "设置", kControl},

    // External.
    {K::GroupBox, 1092, 154, 172, 298, 40, "外部参数设置", kStatic},
    {K::Label, 1093, 152, 185, 47, 8, "重启设置", kStatic},
    {K::DropDownList, 1025, 200, 181, 41, 66, "", kList},
    {K::Button, 1053, 242, 181, 41, 14, "设置", kControl},
    {K::Label, 1094, 294, 185, 48, 8, "工作模式", kStatic},
    {K::DropDownList, 1029, 344, 181, 63, 69, "", kList},
    {K::Button, 1028, 409, 179, 41, 14, "设置", kControl},
    {K::Label, 1095, 158, 200, 41, 8, "喇叭", kStatic},
    {K::DropDownList, 1033, 200, 196, 41, 59, "", kList},
    {K::Button, 1032, 242, 195, 41, 14, "设置", kControl},
    {K::Label, 1096, 283, 200, 60, 8, "开灯", kStatic},
    {K::DropDownList, 1026, 344, 196, 63, 74, "", kList},
    {K::Button, 1030, 409, 195, 41, 14, "设置", kControl},

    // Prefix and suffix of codes.
    {K::GroupBox, 1097, 154, 212, 298, 33, "条码二维码设置", kStatic},
    {K::Label, 1098, 154, 226, 94, 8, "前后缀输入格式", kStatic},
    {K::DropDownList, 1063, 251, 222, 41, 59, "", kList},
    {K::Label, 1099, 295, 216, 46, 8, "前缀", kStatic},
    {K::Edit, 1049, 344, 217, 63, 12, "", kControl},
    {K::Button, 1065, 409, 215, 41, 14, "设置", kControl},
    {K::Label, 1100, 295, 233, 46, 8, "后缀", kStatic},
    {K::Edit, 1050, 344, 231, 63, 12, "", kControl},
    {K::Button, 1066, 409, 230, 41, 14, "设置", kControl},

    // Prefix and suffix of card numbers.
    {K::GroupBox, 1101, 154, 245, 298, 36, "卡前后缀格式", kStatic},
    {K::Label, 1102, 154, 255, 94, 8, "前后缀输入格式", kStatic},
    {K::DropDownList, 1073, 250, 252, 41, 59, "", kList},
    {K::Label, 1104, 154, 269, 94, 8, "串口输出格式", kStatic},
    {K::DropDownList, 1072, 251, 266, 41, 59, "", kList},
    {K::Label, 1103, 295, 256, 46, 8, "前缀", kStatic},
    {K::Edit, 1070, 344, 252, 63, 12, "", kControl},
    {K::Label, 1105, 295, 269, 46, 8, "后缀", kStatic},
    {K::Edit, 1071, 344, 265, 63, 12, "", kControl},
    {K::Button, 1024, 409, 263, 41, 14, "设置", kControl},

    // Wiegand timing.
    {K::GroupBox, 1106, 154, 279, 298, 19, "WG时序定义", kStatic},
    {K::Label, 1107, 200, 287, 47, 8, "低脉冲(us)", kStatic},
    {K::Edit, 1044, 251, 285, 41, 12, "", kControl},
    {K::Label, 1108, 293, 286, 47, 8, "高脉冲(us)", kStatic},
    {K::Edit, 1048, 344, 283, 63, 12, "", kControl},
    {K::Button, 1035, 409, 283, 41, 14, "设置", kControl},

    // Code options of the newer readers.
    {K::GroupBox, 1109, 154, 296, 298, 65, "二维码参数设置", kStatic},
    {K::Label, 1110, 159, 307, 65, 8, "卡号格式", kStatic},
    {K::DropDownList, 1055, 227, 303, 40, 55, "", kList},
    {K::Label, 1112, 159, 320, 65, 8, "使用次数", kStatic},
    {K::DropDownList, 1058, 227, 317, 40, 55, "", kList},
    {K::Label, 1111, 159, 335, 65, 8, "是否加密", kStatic},
    {K::DropDownList, 1054, 227, 331, 40, 49, "", kList},
    {K::Label, 1115, 159, 349, 65, 8, "网络协议", kStatic},
    {K::DropDownList, 1061, 227, 345, 40, 55, "", kList},
    {K::Label, 1117, 270, 307, 72, 8, "NTP地址", kStatic},
    {K::Edit, 1056, 344, 303, 63, 12, "", kControl},
    {K::Label, 1114, 270, 320, 72, 8, "备用地址", kStatic},
    {K::Edit, 1059, 344, 317, 63, 12, "", kControl},
    {K::Label, 1113, 270, 334, 72, 8, "工作模式", kStatic},
    {K::DropDownList, 1057, 344, 331, 63, 49, "", kList},
    {K::Label, 1116, 273, 349, 84, 8, "从多少位开始输出", kStatic},
    {K::DropDownList, 1062, 359, 346, 48, 55, "", kList},
    {K::Button, 1060, 409, 318, 41, 14, "设置", kControl},

    // Hidden along the bottom edge: bound, filled, reset and sent, never shown.
    {K::DropDownList, 1031, 17, 362, 76, 70, "", kHiddenList},
    {K::Button, 1018, 101, 360, 41, 14, "设置", kHidden},
    {K::DropDownList, 1037, 67, 362, 32, 59, "", kHiddenList},
    {K::IpAddress, 1051, 201, 362, 76, 12, "", kHidden},
    {K::Edit, 1040, 201, 362, 76, 12, "", kHidden},
    {K::Edit, 1042, 201, 362, 76, 12, "", kHidden},
    {K::Edit, 1043, 329, 362, 68, 12, "", kHidden},
    {K::Edit, 1047, 329, 362, 68, 12, "", kHidden},
    {K::Edit, 1045, 329, 362, 68, 12, "", kHidden},
    {K::Edit, 1046, 329, 362, 68, 12, "", kHidden},
    {K::Button, 1038, 399, 360, 41, 14, "设置", kHidden},
    {K::Label, IDC_STATIC, 17, 350, 48, 8, "服务商", kHiddenStatic},
    {K::Label, IDC_STATIC, 150, 364, 48, 8, "服务器地址", kHiddenStatic},
    {K::Label, IDC_STATIC, 150, 364, 48, 8, "产品名称", kHiddenStatic},
    {K::Label, IDC_STATIC, 150, 364, 48, 8, "产品密钥", kHiddenStatic},
    {K::Label, IDC_STATIC, 278, 364, 48, 8, "设备名称", kHiddenStatic},
    {K::Label, IDC_STATIC, 278, 364, 48, 8, "设备密钥", kHiddenStatic},
    {K::Label, IDC_STATIC, 278, 364, 48, 8, "发布主题", kHiddenStatic},
    {K::Label, IDC_STATIC, 278, 364, 48, 8, "订阅", kHiddenStatic},
};

} // namespace

const DialogTemplate g_varnelDialogTemplate = {
    IDD_VARNEL_DIALOG, "参数设置",          466, 378, "MS Shell Dlg", 9, kItems,
    sizeof kItems / sizeof kItems[0],
};

static_assert(sizeof kItems / sizeof kItems[0] == 121, "template 102 has 121 controls");
