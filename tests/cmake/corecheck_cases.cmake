# The include lines the core check is tried on: a name, whether the check
# lets the line pass in a core header, and the line.

set(KOVA_CORE_CHECK_CASES "")

macro(core_check_case name verdict line)
  list(APPEND KOVA_CORE_CHECK_CASES ${name})
  set(KOVA_CORE_CHECK_${name}_VERDICT ${verdict})
  set(KOVA_CORE_CHECK_${name}_LINE "${line}")
endmacro()

core_check_case(widgets_class_path   refused "#include <QtWidgets/QWidget>")
core_check_case(widgets_module       refused "#include <QtWidgets>")
core_check_case(gui_module           refused "#include <QtGui>")
core_check_case(widgets_class        refused "#include <QWidget>")
core_check_case(gui_class            refused "#include <QPainter>")
core_check_case(lower_case_header    refused "#include <qpushbutton.h>")
core_check_case(quoted_module_path   refused "#include \"QtWidgets/QLabel\"")
core_check_case(spaced_directive     refused "  #  include   <QApplication>")
core_check_case(ui_header            refused "#include \"ui/mainwindow.h\"")
core_check_case(app_header           refused "#include <app/cli/clirun.h>")
core_check_case(relative_ui_header   refused "#include \"../ui/mainwindow.h\"")
core_check_case(core_class           allowed "#include <QString>")
core_check_case(core_class_path      allowed "#include <QtCore/QFile>")
core_check_case(core_header          allowed "#include \"text/paths.h\"")
core_check_case(ui_in_another_folder allowed "#include \"guide/ui/form.h\"")
core_check_case(standard_header      allowed "#include <string>")
core_check_case(commented_out        allowed "// #include <QWidget>")
