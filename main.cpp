// KELVOR3: the program body and the command line.
int main() { return 0; }
