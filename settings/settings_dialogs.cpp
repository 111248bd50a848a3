// The settings, calibration and catalogue dialogs land here.
