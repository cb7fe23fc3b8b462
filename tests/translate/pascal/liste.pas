program Liste;
// Eine einfach verkettete Liste, nur mit Zeilenkommentaren.
//   Sie zeigt: {geschweifte} Klammern, (* Sterne *) und 'Hochkommas'
//   in Zeilenkommentaren sind nur Text.

{$mode objfpc}{$H+}

type
  PKnoten = ^TKnoten; // Zeiger auf einen Knoten
  TKnoten = record
    Wert: Integer;      // der gespeicherte Wert
    Naechster: PKnoten; // nil am Ende
  end;

var
  Kopf, K: PKnoten; // Listenanfang und Laufzeiger
  I: Integer;

begin
  Kopf := nil; // leere Liste
  for I := 1 to 10 do // zehn Werte { 1..10 }
  begin
    New(K);            // neuer Knoten
    K^.Wert := I * I;  // Quadratzahl
    K^.Naechster := Kopf;
    Kopf := K;         // vorne einh„ngen
  end;
  while Kopf <> nil do
  begin
    K := Kopf;
    Kopf := Kopf^.Naechster; // weiter
    Dispose(K);              // und freigeben
  end;
  ///
  //$Id: liste.pas 7 $
end.
