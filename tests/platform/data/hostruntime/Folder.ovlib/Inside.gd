A file inside a folder whose name looks like a library.
