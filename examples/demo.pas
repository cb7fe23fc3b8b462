{$R+}
program Demo;
{ Ein kleines Beispielprogramm }
(* Es zÑhlt die Wîrter einer Zeile *)

var
  Zeile: string;   { die gelesene Zeile }
  Anzahl: Integer; { Anzahl der Wîrter }
  i: Integer;
  ImWort: Boolean; { sind wir in einem Wort? }

begin
  { Zeile lesen }
  ReadLn(Zeile);
  Anzahl := 0;
  ImWort := False;
  (* Alle Zeichen der Zeile prÅfen,
     ein Wort beginnt nach einem Leerzeichen *)
  for i := 1 to Length(Zeile) do
    if Zeile[i] = ' ' then
      ImWort := False           { Leerzeichen beendet das Wort }
    else if not ImWort then
    begin
      ImWort := True;
      Anzahl := Anzahl + 1      { neues Wort gefunden }
    end;
  WriteLn('{Woerter}: ', Anzahl) { Ergebnis ausgeben }
end.
