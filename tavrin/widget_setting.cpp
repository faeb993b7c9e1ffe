// The setting tab: finding readers, reading and writing their parameters.
#include "widget.h"

#include "ui_widget.h"

void Widget::on_udp_setting_ready_read() {}
void Widget::on_pushButton_search_device_clicked() {}
void Widget::on_pushButton_get_parameter_clicked() {}
void Widget::on_pushButton_set_network_clicked() {}
void Widget::on_pushButton_set_format_clicked() {}
void Widget::on_pushButton_set_exteral_clicked() {}
void Widget::on_comboBox_output_type_currentIndexChanged(int) {}
void Widget::on_listWidget_device_currentRowChanged(int) {}

int Widget::find_device(const QByteArray &name) const
{
    for (int i = 0; i < device_list.size(); ++i)
        if (device_list.at(i).name == name)
            return i;
    return -1;
}
