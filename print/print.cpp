// Page layout and printing land here.
