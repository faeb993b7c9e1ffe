// Dialog template 102: the one form of varnel, in dialog units. Labels and
// group boxes carry the Chinese texts the form shows before the text table is
// applied; the controls along the bottom edge are hidden.
#include "resource.h"
#include "varnel_template.h"

namespace {

// Style of a visible control the user can reach with Tab. The flags are separate bits, so OR adds
// them up: 0x40000000, 0x10000000 and 0x00010000 give 0x50010000. Buttons, edit boxes and address
// fields of the shown groups use it.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Labels and group boxes take no input, so WS_TABSTOP is left out and Tab passes over them; the
// value is 0x50000000.
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE;
// kControl plus WS_VSCROLL, 0x50210000, for the device list and the drop-down lists. The scroll
// bar matters where the entries outgrow the open list, as the 51 numbers that ResetControls puts
// into IDC_OUTPUT_FROM_DIGIT may do.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL;
// kControl without WS_VISIBLE, 0x40010000. The control keeps its place in the template, so
// DoDataExchange can bind it and ResetControls can fill it; it is just not shown.
constexpr DWORD kHidden = WS_CHILD | WS_TABSTOP;
// The hidden form of kList, 0x40210000. The two differ in WS_VISIBLE alone, so a list that moves
// between the hidden row and a shown group needs the other constant and no further change of
// style.
constexpr DWORD kHiddenList = WS_CHILD | WS_TABSTOP | WS_VSCROLL;
// kStatic without WS_VISIBLE, which leaves WS_CHILD alone. The eight labels that use it all carry
// IDC_STATIC, which is -1, so an id lookup can't tell one from another; a label whose text has to
// be changed at run time needs an id of its own, as the shown labels have.
constexpr DWORD kHiddenStatic = WS_CHILD;

using K = DialogItemKind;

// One row per control: kind, id, left, top, width, height, text, style. Positions count from the
// form's corner, not from the group box, so moving a group means changing each of its rows.
// IDC_SET_NETWORK starts at 409 and is 41 wide, ending at 450, inside the box that runs from 154
// to 452. A drop-down list's height includes the open list, as in Windows dialog templates:
// IDC_NET_MODE has height 61 at top 10, though the next field starts at 24. OnInitDialog uses the
// result of GetDlgItem unchecked, so the ids it names must stay here.
const DialogItem kItems[] = {
    // Left column.
    {K::Button, IDC_SEARCH_DEVICE, 7, 12, 62, 14, "搜索设备", kControl},
    {K::Button, IDC_GET_PARAMETERS, 69, 12, 79, 14, "获取当前参数", kControl},
    {K::ListBox, IDC_DEVICE_LIST, 7, 41, 142, 320, "", kList},

    // Network.
    {K::GroupBox, IDC_GROUP_NETWORK, 154, 5, 298, 74, "网络参数", kStatic},
    {K::Label, IDC_LABEL_IP, 158, 14, 60, 8, "IP地址", kStatic},
    {K::IpAddress, IDC_IP, 220, 10, 76, 12, "", kControl},
    {K::Label, IDC_LABEL_NETMASK, 158, 27, 60, 8, "子网掩码", kStatic},
    {K::IpAddress, IDC_NETMASK, 220, 24, 76, 12, "", kControl},
    {K::Label, IDC_LABEL_GATEWAY, 158, 41, 60, 8, "网关", kStatic},
    {K::IpAddress, IDC_GATEWAY, 220, 38, 76, 12, "", kControl},
    {K::Label, IDC_LABEL_DNS1, 158, 55, 60, 8, "域名服务器1", kStatic},
    {K::IpAddress, IDC_DNS1, 220, 53, 76, 12, "", kControl},
    {K::Label, IDC_LABEL_DNS2, 158, 68, 60, 8, "域名服务器2", kStatic},
    {K::IpAddress, IDC_DNS2, 220, 65, 76, 12, "", kControl},
    {K::Label, IDC_LABEL_NET_MODE, 310, 14, 67, 8, "网络模式", kStatic},
    {K::DropDownList, IDC_NET_MODE, 381, 10, 68, 61, "", kList},
    {K::Label, IDC_LABEL_SERVER_ADDR, 310, 27, 67, 8, "服务器地址", kStatic},
    {K::Edit, IDC_SERVER_ADDR, 381, 24, 68, 12, "", kControl},
    {K::Label, IDC_LABEL_SERVER_PORT, 310, 40, 67, 8, "服务器端口", kStatic},
    {K::Edit, IDC_SERVER_PORT, 381, 37, 68, 12, "", kControl},
    {K::Label, IDC_LABEL_HTTP_LANGUAGE, 310, 53, 67, 8, "HTTP服务器语言", kStatic},
    {K::DropDownList, IDC_HTTP_LANGUAGE, 381, 51, 68, 50, "", kList},
    {K::Button, IDC_SET_NETWORK, 409, 64, 41, 14, "设置", kControl},

    // Formats.
    {K::GroupBox, IDC_GROUP_FORMATS, 154, 80, 298, 92, "格式参数设置", kStatic},
    {K::Label, IDC_LABEL_OUTPUT_TYPE, 257, 88, 87, 8, "输出格式选择", kStatic},
    {K::DropDownList, IDC_OUTPUT_TYPE, 344, 85, 63, 75, "", kList},
    {K::Button, IDC_SET_OUTPUT_FORMAT, 409, 84, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_CARD_INPUT, 257, 103, 87, 8, "感应卡号输入格式", kStatic},
    {K::DropDownList, IDC_CARD_INPUT, 344, 100, 63, 60, "", kList},
    {K::Button, IDC_SET_CARD_INPUT, 409, 98, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_ENTER, 158, 119, 93, 8, "HID格式参数\u3000回车", kStatic},
    {K::DropDownList, IDC_ENTER, 253, 115, 56, 56, "", kList},
    {K::Label, IDC_LABEL_NEWLINE, 313, 118, 31, 8, "换行", kStatic},
    {K::DropDownList, IDC_NEWLINE, 344, 115, 63, 63, "", kList},
    {K::Button, IDC_SET_KEYBOARD, 409, 113, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_BAUD_RATE, 158, 134, 93, 8, "串口参数 \u3000波特率", kStatic},
    {K::DropDownList, IDC_BAUD_RATE, 253, 129, 56, 55, "", kList},
    {K::Label, IDC_LABEL_DATA_BITS, 314, 133, 50, 8, "数据位", kStatic},
    {K::DropDownList, IDC_DATA_BITS, 368, 130, 38, 49, "", kList},
    {K::Label, IDC_LABEL_STOP_BITS, 158, 148, 93, 8, "停止位", kStatic},
    {K::DropDownList, IDC_STOP_BITS, 253, 143, 56, 51, "", kList},
    {K::Label, IDC_LABEL_PARITY, 315, 148, 50, 8, "奇偶校验", kStatic},
    {K::DropDownList, IDC_PARITY, 368, 144, 38, 49, "", kList},
    {K::Label, IDC_LABEL_CODE_FORMAT, 158, 161, 93, 8, "二维码串口输出格式", kStatic},
    {K::DropDownList, IDC_CODE_FORMAT, 253, 157, 92, 49, "", kList},
    {K::Button, IDC_SET_SERIAL, 409, 155, 41, 14, "设置", kControl},

    // External.
    {K::GroupBox, IDC_GROUP_EXTERNAL, 154, 172, 298, 40, "外部参数设置", kStatic},
    {K::Label, IDC_LABEL_RESTART, 152, 185, 47, 8, "重启设置", kStatic},
    {K::DropDownList, IDC_RESTART, 200, 181, 41, 66, "", kList},
    {K::Button, IDC_SET_RESTART, 242, 181, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_WORK_MODE, 294, 185, 48, 8, "工作模式", kStatic},
    {K::DropDownList, IDC_WORK_MODE, 344, 181, 63, 69, "", kList},
    {K::Button, IDC_SET_WORK_MODE, 409, 179, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_BUZZER, 158, 200, 41, 8, "喇叭", kStatic},
    {K::DropDownList, IDC_BUZZER, 200, 196, 41, 59, "", kList},
    {K::Button, IDC_SET_BUZZER, 242, 195, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_LIGHT, 283, 200, 60, 8, "开灯", kStatic},
    {K::DropDownList, IDC_LIGHT, 344, 196, 63, 74, "", kList},
    {K::Button, IDC_SET_LIGHT, 409, 195, 41, 14, "设置", kControl},

    // Prefix and suffix of codes.
    {K::GroupBox, IDC_GROUP_CODE_AFFIXES, 154, 212, 298, 33, "条码二维码设置", kStatic},
    {K::Label, IDC_LABEL_CODE_AFFIX_TYPE, 154, 226, 94, 8, "前后缀输入格式", kStatic},
    {K::DropDownList, IDC_CODE_AFFIX_TYPE, 251, 222, 41, 59, "", kList},
    {K::Label, IDC_LABEL_CODE_PREFIX, 295, 216, 46, 8, "前缀", kStatic},
    {K::Edit, IDC_CODE_PREFIX, 344, 217, 63, 12, "", kControl},
    {K::Button, IDC_SET_CODE_PREFIX, 409, 215, 41, 14, "设置", kControl},
    {K::Label, IDC_LABEL_CODE_SUFFIX, 295, 233, 46, 8, "后缀", kStatic},
    {K::Edit, IDC_CODE_SUFFIX, 344, 231, 63, 12, "", kControl},
    {K::Button, IDC_SET_CODE_SUFFIX, 409, 230, 41, 14, "设置", kControl},

    // Prefix and suffix of card numbers.
    {K::GroupBox, IDC_GROUP_CARD_AFFIXES, 154, 245, 298, 36, "卡前后缀格式", kStatic},
    {K::Label, IDC_LABEL_CARD_AFFIX_TYPE, 154, 255, 94, 8, "前后缀输入格式", kStatic},
    {K::DropDownList, IDC_CARD_AFFIX_TYPE, 250, 252, 41, 59, "", kList},
    {K::Label, IDC_LABEL_CARD_FORMAT, 154, 269, 94, 8, "串口输出格式", kStatic},
    {K::DropDownList, IDC_CARD_FORMAT, 251, 266, 41, 59, "", kList},
    {K::Label, IDC_LABEL_CARD_PREFIX, 295, 256, 46, 8, "前缀", kStatic},
    {K::Edit, IDC_CARD_PREFIX, 344, 252, 63, 12, "", kControl},
    {K::Label, IDC_LABEL_CARD_SUFFIX, 295, 269, 46, 8, "后缀", kStatic},
    {K::Edit, IDC_CARD_SUFFIX, 344, 265, 63, 12, "", kControl},
    {K::Button, IDC_SET_CARD_AFFIXES, 409, 263, 41, 14, "设置", kControl},

    // Wiegand timing.
    {K::GroupBox, IDC_GROUP_WIEGAND, 154, 279, 298, 19, "WG时序定义", kStatic},
    {K::Label, IDC_LABEL_LOW_PULSE, 200, 287, 47, 8, "低脉冲(us)", kStatic},
    {K::Edit, IDC_LOW_PULSE, 251, 285, 41, 12, "", kControl},
    {K::Label, IDC_LABEL_HIGH_PULSE, 293, 286, 47, 8, "高脉冲(us)", kStatic},
    {K::Edit, IDC_HIGH_PULSE, 344, 283, 63, 12, "", kControl},
    {K::Button, IDC_SET_WIEGAND, 409, 283, 41, 14, "设置", kControl},

    // Code options of the newer readers.
    {K::GroupBox, IDC_GROUP_CODE_OPTIONS, 154, 296, 298, 65, "二维码参数设置", kStatic},
    {K::Label, IDC_LABEL_CARD_NUMBER_FORMAT, 159, 307, 65, 8, "卡号格式", kStatic},
    {K::DropDownList, IDC_CARD_NUMBER_FORMAT, 227, 303, 40, 55, "", kList},
    {K::Label, IDC_LABEL_USAGE_COUNT, 159, 320, 65, 8, "使用次数", kStatic},
    {K::DropDownList, IDC_USAGE_COUNT, 227, 317, 40, 55, "", kList},
    {K::Label, IDC_LABEL_ENCRYPT, 159, 335, 65, 8, "是否加密", kStatic},
    {K::DropDownList, IDC_ENCRYPT, 227, 331, 40, 49, "", kList},
    {K::Label, IDC_LABEL_NET_PROTOCOL, 159, 349, 65, 8, "网络协议", kStatic},
    {K::DropDownList, IDC_NET_PROTOCOL, 227, 345, 40, 55, "", kList},
    {K::Label, IDC_LABEL_NTP_ADDR, 270, 307, 72, 8, "NTP地址", kStatic},
    {K::Edit, IDC_NTP_ADDR, 344, 303, 63, 12, "", kControl},
    {K::Label, IDC_LABEL_BACKUP_ADDR, 270, 320, 72, 8, "备用地址", kStatic},
    {K::Edit, IDC_BACKUP_ADDR, 344, 317, 63, 12, "", kControl},
    {K::Label, IDC_LABEL_WORK_MODE2, 270, 334, 72, 8, "工作模式", kStatic},
    {K::DropDownList, IDC_WORK_MODE2, 344, 331, 63, 49, "", kList},
    {K::Label, IDC_LABEL_OUTPUT_FROM_DIGIT, 273, 349, 84, 8, "从多少位开始输出", kStatic},
    {K::DropDownList, IDC_OUTPUT_FROM_DIGIT, 359, 346, 48, 55, "", kList},
    {K::Button, IDC_SET_CODE_OPTIONS, 409, 318, 41, 14, "设置", kControl},

    // Hidden along the bottom edge: bound, filled, reset and sent, never shown.
    {K::DropDownList, IDC_HIDDEN_OPTION, 17, 362, 76, 70, "", kHiddenList},
    {K::Button, IDC_SET_HIDDEN_OPTION, 101, 360, 41, 14, "设置", kHidden},
    {K::DropDownList, IDC_CLOUD_PROVIDER, 67, 362, 32, 59, "", kHiddenList},
    {K::IpAddress, IDC_CLOUD_SERVER, 201, 362, 76, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT1, 201, 362, 76, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT2, 201, 362, 76, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT3, 329, 362, 68, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT4, 329, 362, 68, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT5, 329, 362, 68, 12, "", kHidden},
    {K::Edit, IDC_CLOUD_TEXT6, 329, 362, 68, 12, "", kHidden},
    {K::Button, IDC_SET_CLOUD, 399, 360, 41, 14, "设置", kHidden},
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

// The form as the rest of the program sees it: id, title, size in dialog units, font, the rows and
// their number. The group boxes end at 452, which leaves 14 of the 466 units at the right; the
// hidden buttons end at 374, within the height of 378. kItems turns into a plain pointer here and
// loses its length, so the count goes along with it, as total bytes divided by the bytes of one
// row. The table is static, so the address that RegisterVarnelResources hands on stays valid while
// the program runs.
const DialogTemplate g_varnelDialogTemplate = {
    IDD_VARNEL_DIALOG, "参数设置",          466, 378, "MS Shell Dlg", 9, kItems,
    sizeof kItems / sizeof kItems[0],
};

// Stops the build when a row is added or dropped and this number is not changed with it. It counts
// rows and nothing else: a wrong id, position or style still passes. By section there are 3 rows
// in the left column, 20, 23, 13, 9, 10, 6 and 18 in the seven groups from top to bottom, and 19
// hidden ones, which makes 121.
static_assert(sizeof kItems / sizeof kItems[0] == 121, "template 102 has 121 controls");
