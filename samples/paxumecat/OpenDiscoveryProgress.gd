# The progress dialog the discovery opens while it reads a bus: it shows and asks nothing.
