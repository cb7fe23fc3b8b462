program Lager;
(* Lagerverwaltung: ein kleines Beispiel mit Datensaetzen,
   Fallunterscheidung und geschachtelten Prozeduren *)
{$I-}
type
  Artikel = record          { ein Artikel im Lager }
    Name: string[20];       { Bezeichnung, hoechstens 20 Zeichen }
    Menge: Integer;         (* Stueckzahl { nie negativ } *)
    Preis: Real             {Preis in Mark}
  end;

var
  Bestand: array[1..3] of Artikel;   {  drei Artikel  }
  k: Integer;
  Text: string;

procedure Zeige(const A: Artikel);
  { gibt einen Artikel aus; innere Prozedur folgt }
  procedure Linie;
  begin
    WriteLn('--- (* keine Klammer *) ---')  { Trennlinie }
  end;
begin
  Linie;
  WriteLn(A.Name, ': ', A.Menge, ' Stueck zu ', A.Preis:0:2);
end;

begin
  (*$R-*)
  Text := 'Er sagte: ''{Hallo}''';      { doppelte Apostrophe }
  for k := 1 to 3 do
  begin
    Bestand[k].Name := 'Teil';
    Bestand[k].Menge := k * 10;   { Menge: 10, 20, 30 }
    Bestand[k].Preis := k * 1.5
  end;
  case Bestand[2].Menge of
    0: WriteLn('leer');           { nichts mehr da! }
    1..19: WriteLn('wenig');      { bald nachbestellen ? }
  else
    WriteLn('genug')              { Vorrat reicht ; }
  end;
  for k := 1 to 3 do Zeige(Bestand[k]);
  WriteLn(Text)
end.
{ Ende der Datei: ein Kommentar ohne Zeilenende }