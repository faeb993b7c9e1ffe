// varnel: the one application object and the program's entry.
#include "varnelapp.h"

CVarnelApp theApp;

int main(int argc, char **argv)
{
    return AfxWinMain(argc, argv);
}
