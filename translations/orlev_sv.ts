<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>DynStrings</name>
    <message>
        <source>DynStrings.strMenuEdit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>DynStrings.strEdit</source>
        <translation>Ändra</translation>
    </message>
    <message>
        <source>DynStrings.strMenuFileNew</source>
        <translation>Ny fil</translation>
    </message>
    <message>
        <source>DynStrings.strNy</source>
        <translation>Ny</translation>
    </message>
    <message>
        <source>DynStrings.strMiljo</source>
        <translation>Miljö</translation>
    </message>
    <message>
        <source>DynStrings.strBSaknad</source>
        <translation>Saknas</translation>
    </message>
    <message>
        <source>DynStrings.strBErr</source>
        <translation>Fel: barriärtyp</translation>
    </message>
    <message>
        <source>DynStrings.strOK</source>
        <translation>Godkänn</translation>
    </message>
    <message>
        <source>DynStrings.strDiaPlacement</source>
        <translation>Placera händelsen:</translation>
    </message>
    <message>
        <source>DynStrings.strDiaPlaceFirst</source>
        <translation>Först</translation>
    </message>
</context>
</TS>
